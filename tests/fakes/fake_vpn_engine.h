#pragma once

#include "common/completion.h"
#include "vpn/vpn_engine.h"

#include <QStringList>

#include <memory>

namespace corvane {

// An engine whose answers the test decides. It records every call and takes
// `disconnectTime` of virtual time to tear down.
class FakeVpnEngine final : public VpnEngine {
public:
    explicit FakeVpnEngine(Clock &clock)
        : m_clock(clock)
    {
    }

    QCoro::Task<> connect(QString link, bool bypassRu, QStringList directApps) override;
    QCoro::Task<> disconnect() override;
    QCoro::Task<> cleanupAtLaunch() override;
    QCoro::Task<> refreshStatus() override;
    QCoro::Task<bool> requestPermission() override;
    void abandonConnect() override;
    int tunId() const override { return tunIds.isEmpty() ? noTunnelId : tunIds.first(); }
    bool tunActive() const override { return tunnelActive; }
    bool routesProgramsApart() const override { return programsApart; }

    // Makes the engine report `status` as if the platform changed it.
    void report(VpnStatus status, std::optional<QString> error = std::nullopt);

    QStringList calls;
    Millis disconnectTime { 0 };
    // How long connect() takes, and the sentence it fails with when set.
    Millis connectTime { 0 };
    std::optional<QString> connectFailure;
    // What a successful connect leaves for the user to read, when set.
    std::optional<QString> connectNotice;
    // Whether abandonConnect() cuts a running connect short (it then fails);
    // an engine without that ends its connect in its own time.
    bool abandonable = true;
    // The sentence disconnect() fails with after tearing down, when set.
    std::optional<QString> disconnectFailure;
    // How long refreshStatus() takes.
    Millis refreshTime { 0 };
    // Whether permission is given; empty never answers.
    std::optional<bool> permission = true;
    // Successive answers of tunId(): the first is answered until popped by
    // popTunId(); noTunnelId once the list is empty.
    QList<int> tunIds;
    int noTunnelId = -1;
    void popTunId()
    {
        if (!tunIds.isEmpty())
            tunIds.removeFirst();
    }
    bool tunnelActive = false;
    bool programsApart = true;
    // What refreshStatus() finds the platform in, when set.
    std::optional<VpnStatus> refreshedStatus;

private:
    Clock &m_clock;
    std::shared_ptr<Completion> m_abandoned;
};

} // namespace corvane
