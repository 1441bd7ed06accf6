#pragma once

#include "vpn/vpn_engine.h"

#include <QStringList>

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

    // Makes the engine report `status` as if the platform changed it.
    void report(VpnStatus status, std::optional<QString> error = std::nullopt);

    QStringList calls;
    Millis disconnectTime { 0 };
    // What refreshStatus() finds the platform in, when set.
    std::optional<VpnStatus> refreshedStatus;

private:
    Clock &m_clock;
};

} // namespace corvane
