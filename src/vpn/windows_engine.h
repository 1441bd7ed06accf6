#pragma once

#include "vpn/local_xray_engine.h"
#include "vpn/windows_proxy_settings.h"

namespace corvane {

// The local core with the Windows per-user system proxy pointed at it.
class WindowsVpnEngine : public LocalXrayEngine {
public:
    WindowsVpnEngine(const EngineContext &context, CoreEngineParts parts);

protected:
    QCoro::Task<> setSystemProxy(bool on) override;
    QCoro::Task<> killStrayCore() override;
    QString coreExecutableName() const override { return QStringLiteral("xray.exe"); }

private:
    WindowsProxySettings m_systemProxy;
};

} // namespace corvane
