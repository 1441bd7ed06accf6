/*
 * Plays a tunnel engine for tests: it logs the engine calls in order, waits on the virtual clock
 * and then moves the status as the public fields say. connect() and abandonConnect() meet in
 * m_abandoned, which is filled only by a connect with a positive connectTime.
 */
#include "fake_vpn_engine.h"

#include "common/failure.h"

namespace corvane {

QCoro::Task<> FakeVpnEngine::connect(QString link, bool bypassRu, QStringList directApps)
{
    calls << QStringLiteral("connect %1 bypassRu=%2 apps=%3").arg(link).arg(bypassRu).arg(directApps.join(','));
    setStatus(VpnStatus::connecting);
    bool cutShort = false;
    if (connectTime > Millis { 0 }) {
        const auto abandoned = std::make_shared<Completion>();
        // The local pointer keeps this connect's completion alive; the member lets
        // abandonConnect() reach it.
        m_abandoned = abandoned;
        // A value means abandonConnect() ended the wait early; empty means connectTime ran out and
        // the connect goes on to its scripted end.
        const std::optional<bool> woken = co_await withTimeout(m_clock, Completion::wait(abandoned), connectTime);
        // Releases the waiter the time limit left behind.
        abandoned->finish();
        // A later connect may have put its own completion here, which must stay.
        if (m_abandoned == abandoned)
            m_abandoned.reset();
        cutShort = woken.has_value();
    } else {
        co_await m_clock.sleep(connectTime);
    }
    if (cutShort) {
        calls << QStringLiteral("abandoned");
        setStatus(VpnStatus::disconnected);
        throw Failure(QStringLiteral("подключение прервано"));
    }
    if (connectFailure) {
        // The sentence goes in before the status, so whoever looks once the status has changed
        // finds the matching text.
        setLastError(connectFailure);
        setStatus(VpnStatus::error);
        throw Failure(*connectFailure);
    }
    setLastError(connectNotice);
    setStatus(VpnStatus::connected);
}

QCoro::Task<> FakeVpnEngine::disconnect()
{
    calls << QStringLiteral("disconnect");
    co_await m_clock.sleep(disconnectTime);
    // A second entry marks the end of the teardown, so a test can tell whether another call came
    // in between.
    calls << QStringLiteral("disconnected");
    setStatus(VpnStatus::disconnected);
    if (disconnectFailure)
        throw Failure(*disconnectFailure);
}

QCoro::Task<> FakeVpnEngine::cleanupAtLaunch()
{
    calls << QStringLiteral("cleanupAtLaunch");
    co_return;
}

QCoro::Task<> FakeVpnEngine::refreshStatus()
{
    calls << QStringLiteral("refreshStatus");
    if (refreshTime > Millis { 0 })
        co_await m_clock.sleep(refreshTime);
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

void FakeVpnEngine::abandonConnect()
{
    calls << QStringLiteral("abandonConnect");
    if (abandonable && m_abandoned)
        m_abandoned->finish();
}

void FakeVpnEngine::report(VpnStatus status, std::optional<QString> error)
{
    setLastError(std::move(error));
    setStatus(status);
}

} // namespace corvane
