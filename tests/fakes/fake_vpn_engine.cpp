#include "fake_vpn_engine.h"

namespace corvane {

QCoro::Task<> FakeVpnEngine::connect(QString link, bool bypassRu, QStringList directApps)
{
    calls << QStringLiteral("connect %1 bypassRu=%2 apps=%3").arg(link).arg(bypassRu).arg(directApps.join(','));
    setStatus(VpnStatus::connected);
    co_return;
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

void FakeVpnEngine::report(VpnStatus status, std::optional<QString> error)
{
    setLastError(std::move(error));
    setStatus(status);
}

} // namespace corvane
