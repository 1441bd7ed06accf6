#pragma once

#include "discovery/program_discovery.h"

#include <QSet>
#include <QString>
#include <QStringList>

namespace corvane {

// Where the Linux discovery looks.
struct LinuxProgramSources {
    // The process table ("/proc" on a real system).
    QString procRoot;
    // Folders of desktop entries, most important first: the user's own,
    // then the system's ("applications" under each XDG data folder).
    QStringList applicationDirs;
};

// The processes this user runs (their executables) and the installed
// applications' desktop entries, merged as on Windows. Window titles are
// not read: the session's windows are not reachable cheaply (nor at all
// under Wayland), so no program is ordered first for having one.
class LinuxProgramDiscovery final : public ProgramDiscovery {
public:
    explicit LinuxProgramDiscovery(LinuxProgramSources sources)
        : m_sources(std::move(sources))
    {
    }

    QCoro::Task<QList<InstalledApp>> loadInstalledApps() override;

    // The sightings, processes first, then desktop entries.
    QList<FoundProgram> sightings() const;

    // This machine's process table and desktop-entry folders.
    static LinuxProgramSources systemSources();
    // File names never listed (lower case): the client, its cores, and the
    // session's own plumbing, which must never bypass the tunnel by mistake
    // nor crowd the list.
    static const QSet<QString> &excludedPrograms();

private:
    QList<FoundProgram> runningPrograms() const;
    QList<FoundProgram> desktopPrograms() const;

    LinuxProgramSources m_sources;
};

} // namespace corvane
