#pragma once

#include "platform/process_kill.h"
#include "vpn/gnome_proxy_settings.h"
#include "vpn/local_xray_engine.h"
#include "vpn/proc_scan.h"

#include <functional>

namespace corvane {

// Ends a process at once; false when it could not.
using ProcessKiller = std::function<bool(qint64 pid)>;

// The engine on Linux: the local core plus the desktop's system proxy. On a
// desktop without GNOME's proxy settings it connects without touching the
// system and tells the user the core's local addresses instead.
class LinuxEngine final : public LocalXrayEngine {
public:
    // `procRoot` is where the process table is read ("/proc"); `kill` ends
    // the stray cores found there.
    LinuxEngine(const EngineContext &context, CoreEngineParts parts, QString procRoot = QStringLiteral("/proc"),
        ProcessKiller kill = killProcess);

    QCoro::Task<> connect(QString link, bool bypassRu, QStringList directApps) override;

protected:
    void coreStarted() override;
    QCoro::Task<> setSystemProxy(bool on) override;
    QCoro::Task<> killStrayCore() override;
    QString coreExecutableName() const override { return QStringLiteral("xray"); }
    QString configDir() const override { return paths().runtimeDir; }

private:
    GnomeProxySettings m_desktopProxy;
    ProcScan m_procs;
    ProcessKiller m_kill;
};

} // namespace corvane
