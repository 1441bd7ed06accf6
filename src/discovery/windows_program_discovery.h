#pragma once

#include "discovery/program_discovery.h"

#include <QString>

namespace corvane {

// Asks PowerShell for the running processes and the Start-menu shortcuts
// in one script, and merges what it prints.
class WindowsProgramDiscovery final : public ProgramDiscovery {
public:
    explicit WindowsProgramDiscovery(ProcessRunner &runner)
        : m_runner(runner)
    {
    }

    QCoro::Task<QList<InstalledApp>> loadInstalledApps() override;

    // The script, as PowerShell gets it after "-Command".
    static QString script();

private:
    ProcessRunner &m_runner;
};

} // namespace corvane
