/*
 * Picks the discovery class at compile time: Windows gets its own, any other system the Linux one,
 * which has no use for `runner`.
 */
#include "discovery/program_discovery.h"

#ifdef Q_OS_WIN
#include "discovery/windows_program_discovery.h"
#else
#include "discovery/linux_program_discovery.h"
#endif

namespace corvane {

std::unique_ptr<ProgramDiscovery> ProgramDiscovery::forPlatform([[maybe_unused]] ProcessRunner &runner)
{
#ifdef Q_OS_WIN
    return std::make_unique<WindowsProgramDiscovery>(runner);
#else
    return std::make_unique<LinuxProgramDiscovery>(LinuxProgramDiscovery::systemSources());
#endif
}

} // namespace corvane
