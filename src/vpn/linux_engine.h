#pragma once

#include "platform/process_kill.h"
#include "vpn/desktop_proxy_settings.h"
#include "vpn/desktop_session.h"
#include "vpn/local_xray_engine.h"
#include "vpn/proc_scan.h"

#include <functional>
#include <memory>

namespace corvane {

// Ends a process at once; false when it could not.
using ProcessKiller = std::function<bool(qint64 pid)>;

// The engine on Linux: the local core plus the desktop's system proxy
// (GNOME's or Plasma's, whichever the session runs). Elsewhere, and without
// a desktop session, it connects without touching the system and tells the
// user the core's local addresses instead.
class LinuxEngine final : public LocalXrayEngine {
public:
    // `procRoot` is where the process table is read ("/proc"); `kill` ends
    // the stray cores found there; `session` picks the desktop's proxy.
    LinuxEngine(const EngineContext &context, CoreEngineParts parts, QString procRoot = QStringLiteral("/proc"),
        ProcessKiller kill = killProcess, const DesktopSession &session = DesktopSession::fromSystem());

    QCoro::Task<> connect(QString link, bool bypassRu, QStringList directApps) override;

protected:
    void coreStarted() override;
    QCoro::Task<> setSystemProxy(bool on) override;
    QCoro::Task<> killStrayCore() override;
    QString coreExecutableName() const override { return QStringLiteral("xray"); }
    QString configDir() const override { return paths().runtimeDir; }

private:
    // None where the desktop's proxy is not ours to set.
    std::unique_ptr<DesktopProxySettings> m_desktopProxy;
    ProcScan m_procs;
    ProcessKiller m_kill;
};

} // namespace corvane
