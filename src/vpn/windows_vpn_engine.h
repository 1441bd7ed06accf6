#pragma once

#include "platform/console_text.h"
#include "vpn/local_xray_engine.h"
#include "vpn/windows_proxy_settings.h"

#include <memory>

namespace corvane {

class ConnectAttempt;

// The local core with the Windows per-user system proxy pointed at it.
class WindowsVpnEngine : public LocalXrayEngine {
public:
    // `codePage` is the one the console tools write their output in.
    WindowsVpnEngine(const EngineContext &context, CoreEngineParts parts, unsigned codePage = consoleCodePage());

    QCoro::Task<> connect(QString link, bool bypassRu, QStringList directApps) override;
    void abandonConnect() override;

protected:
    QCoro::Task<> setSystemProxy(bool on) override;
    QCoro::Task<> killStrayCore() override;
    QString coreExecutableName() const override { return QStringLiteral("xray.exe"); }

    // The connect in progress; the switch-on runs only inside one.
    std::shared_ptr<const ConnectAttempt> connectAttempt() const { return m_attempt; }
    // What a console tool printed, decoded as it was written.
    QString consoleText(const QByteArray &output) const { return decodeConsoleOutput(output, m_codePage); }

private:
    unsigned m_codePage;
    WindowsProxySettings m_systemProxy;
    std::shared_ptr<ConnectAttempt> m_attempt;
};

} // namespace corvane
