#include "discovery/linux_program_discovery.h"

#include "discovery/desktop_entry.h"
#include "discovery/installed_apps_merge.h"
#include "discovery/system_program_path.h"
#include "vpn/proc_scan.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace corvane {

namespace {

// Desktop entries are small; anything larger is not one.
constexpr qint64 kLargestEntry = 256 * 1024;

} // namespace

QCoro::Task<QList<InstalledApp>> LinuxProgramDiscovery::loadInstalledApps()
{
    co_return mergeInstalledApps(sightings(), excludedPrograms());
}

QList<FoundProgram> LinuxProgramDiscovery::sightings() const
{
    return runningPrograms() + desktopPrograms();
}

QList<FoundProgram> LinuxProgramDiscovery::runningPrograms() const
{
    QList<FoundProgram> found;
    const ProcScan procs(m_sources.procRoot);
    for (const qint64 pid : procs.pids()) {
        // Kernel threads and other users' processes have no readable
        // executable; like processes without a path on Windows, they are
        // not the user's programs.
        const QString path = procs.executablePath(pid);
        if (path.isEmpty())
            continue;
        FoundProgram program;
        program.exe = QFileInfo(path).fileName();
        program.name = program.exe;
        program.sys = isSystemProgramPath(path);
        found.append(program);
    }
    return found;
}

QList<FoundProgram> LinuxProgramDiscovery::desktopPrograms() const
{
    QList<FoundProgram> found;
    // An entry in an earlier folder hides the one of the same id in a later
    // one: that is how a user overrides or hides a system application.
    QSet<QString> seen;
    for (const QString &dir : m_sources.applicationDirs) {
        QDirIterator entries(dir, { QStringLiteral("*.desktop") }, QDir::Files, QDirIterator::Subdirectories);
        while (entries.hasNext()) {
            const QString path = entries.next();
            const QString id = path.mid(dir.size());
            if (seen.contains(id))
                continue;
            seen.insert(id);
            QFile file(path);
            if (file.size() > kLargestEntry || !file.open(QIODevice::ReadOnly))
                continue;
            if (const auto program = desktopEntryProgram(file.readAll()))
                found.append(*program);
        }
    }
    return found;
}

LinuxProgramSources LinuxProgramDiscovery::systemSources()
{
    return { QStringLiteral("/proc"), QStandardPaths::standardLocations(QStandardPaths::ApplicationsLocation) };
}

const QSet<QString> &LinuxProgramDiscovery::excludedPrograms()
{
    static const QSet<QString> names = [] {
        QSet<QString> all { QStringLiteral("corvane"), QStringLiteral("corvane-tool"), QStringLiteral("xray"),
            QStringLiteral("v2ray"), QStringLiteral("sing-box"), QStringLiteral("systemd"),
            QStringLiteral("dbus-daemon"), QStringLiteral("dbus-broker"), QStringLiteral("xorg"),
            QStringLiteral("xwayland"), QStringLiteral("gnome-shell"), QStringLiteral("gnome-session-binary"),
            QStringLiteral("plasmashell"), QStringLiteral("kwin_x11"), QStringLiteral("kwin_wayland"),
            QStringLiteral("ksmserver"), QStringLiteral("kded5"), QStringLiteral("kded6"),
            QStringLiteral("pipewire"), QStringLiteral("pipewire-pulse"), QStringLiteral("wireplumber"),
            QStringLiteral("pulseaudio"), QStringLiteral("sddm"), QStringLiteral("gdm"), QStringLiteral("gdm3"),
            QStringLiteral("lightdm"), QStringLiteral("sh"), QStringLiteral("bash"), QStringLiteral("dash"),
            QStringLiteral("zsh"), QStringLiteral("fish"), QStringLiteral("sudo"), QStringLiteral("su"),
            QStringLiteral("login"), QStringLiteral("ssh-agent"), QStringLiteral("gpg-agent") };
        // The Windows names too: a program run under Wine keeps its own.
        all.unite(windowsExcludedPrograms());
        return all;
    }();
    return names;
}

} // namespace corvane
