#include "fake_vpn_engine.h"

#include "common/failure.h"

namespace corvane {

QCoro::Task<> FakeVpnEngine::connect(QString link, bool bypassRu, QStringList directApps)
{
    calls << QStringLiteral("connect %1 bypassRu=%2 apps=%3").arg(link).arg(bypassRu).arg(directApps.join(','));
    setStatus(VpnStatus::connecting);
    co_await m_clock.sleep(connectTime);
    if (connectFailure) {
        setLastError(connectFailure);
        setStatus(VpnStatus::error);
        throw Failure(*connectFailure);
    }
    setStatus(VpnStatus::connected);
}

QCoro::Task<> FakeVpnEngine::disconnect()
{
    calls << QStringLiteral("disconnect");
    co_await m_clock.sleep(disconnectTime);
    calls << QStringLiteral("disconnected");
    setStatus(VpnStatus::disconnected);
}

QCoro::Task<> FakeVpnEngine::cleanupAtLaunch()
{
    calls << QStringLiteral("cleanupAtLaunch");
    co_return;
}

QCoro::Task<> FakeVpnEngine::refreshStatus()
{
    calls << QStringLiteral("refreshStatus");
    if (refreshedStatus && *refreshedStatus != status())
        setStatus(*refreshedStatus);
    co_return;
}

QCoro::Task<bool> FakeVpnEngine::requestPermission()
{
    calls << QStringLiteral("requestPermission");
    if (!permission) {
        // Never answers: the caller's time limit must end the wait.
        co_await m_clock.sleep(std::chrono::hours(48));
    }
    co_return permission.value_or(false);
}

void FakeVpnEngine::report(VpnStatus status, std::optional<QString> error)
{
    setLastError(std::move(error));
    setStatus(status);
}

} // namespace corvane
