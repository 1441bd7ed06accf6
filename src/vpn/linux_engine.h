#pragma once

#include "vpn/gnome_proxy_settings.h"
#include "vpn/local_xray_engine.h"
#include "vpn/proc_scan.h"

namespace corvane {

// The engine on Linux: the local core plus the desktop's system proxy. On a
// desktop without GNOME's proxy settings it connects without touching the
// system and tells the user the core's local addresses instead.
class LinuxEngine final : public LocalXrayEngine {
public:
    // `procRoot` is where the process table is read ("/proc").
    LinuxEngine(const EngineContext &context, CoreEngineParts parts, QString procRoot = QStringLiteral("/proc"));

    QCoro::Task<> connect(QString link, bool bypassRu, QStringList directApps) override;

protected:
    void coreStarted() override;
    QCoro::Task<> setSystemProxy(bool on) override;
    QCoro::Task<> killStrayCore() override;
    QString coreExecutableName() const override { return QStringLiteral("xray"); }

private:
    GnomeProxySettings m_desktopProxy;
    ProcScan m_procs;
};

} // namespace corvane
