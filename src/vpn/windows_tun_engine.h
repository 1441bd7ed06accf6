#pragma once

#include "platform/clock.h"
#include "vpn/windows_vpn_engine.h"

#include <memory>

namespace corvane {

class Completion;

// The engine used on Windows: the local core with a full tunnel adapter in
// front of it. The elevated adapter service (the scheduled task
// "Corvane TUN") is started through `schtasks` and steered through the files
// of the shared folder; when it is missing or does not come up, traffic
// falls back to the system proxy and `lastError` says why.
class WindowsTunEngine final : public WindowsVpnEngine {
public:
    static const QString taskName;

    // `tunDir` holds the adapter program "sing-box.exe"; `codePage` is the
    // one the console tools write their output in.
    WindowsTunEngine(
        const EngineContext &context, CoreEngineParts parts, QString tunDir, unsigned codePage = consoleCodePage());
    ~WindowsTunEngine() override;

    QCoro::Task<> connect(QString link, bool bypassRu, QStringList directApps) override;
    QCoro::Task<> cleanupAtLaunch() override;

    // True while the adapter is up and carries the traffic.
    bool tunActive() const override { return m_tunActive; }
    // The adapter takes the program list.
    bool routesProgramsApart() const override { return true; }
    // Why the engine runs in system-proxy mode; empty while the adapter works.
    std::optional<QString> modeNotice() const { return m_modeNotice; }

protected:
    QCoro::Task<> setSystemProxy(bool on) override;
    void prepareSystemRoute() override;

private:
    QCoro::Task<bool> taskExists();
    QCoro::Task<bool> tunRunning();
    // Both answer false as soon as `attempt` is abandoned.
    QCoro::Task<bool> launch(std::shared_ptr<const ConnectAttempt> attempt);
    QCoro::Task<bool> startTun(std::shared_ptr<const ConnectAttempt> attempt);
    QCoro::Task<> stopTun();
    QCoro::Task<> writeLaunchFiles(QStringList addresses);
    void startWatch();
    QCoro::Task<> watchTick(quint64 generation);
    void fallBack(const QString &notice);

    QString m_tunDir;
    QStringList m_directApps;
    QString m_lastLink;
    bool m_tunActive = false;
    std::optional<QString> m_modeNotice;
    // The adapter launch started early, while the core is being probed; the
    // switch-on and the switch-off both wait for this same launch, so the
    // shared files are written and the task started once per connection.
    std::shared_ptr<Completion> m_pendingLaunch;
    PeriodicTimer m_watchTimer;
    quint64 m_watchGeneration = 0;
    int m_watchMisses = 0;
    bool m_watchBusy = false;
};

} // namespace corvane
