#pragma once

#include "discovery/installed_app.h"

#include <QCoro/QCoroTask>
#include <QList>

#include <memory>

namespace corvane {

class ProcessRunner;

// Finds the programs on this machine the user may send around the tunnel:
// what runs now and what is installed.
class ProgramDiscovery {
public:
    virtual ~ProgramDiscovery() = default;

    // The programs, merged and in their loaded order. Throws when the
    // system could not be asked or its answer could not be read.
    virtual QCoro::Task<QList<InstalledApp>> loadInstalledApps() = 0;

    // This system's discovery; `runner` outlives it.
    static std::unique_ptr<ProgramDiscovery> forPlatform(ProcessRunner &runner);
};

} // namespace corvane
