#include "common/detached.h"
#include "state/app_state.h"

Q_DECLARE_LOGGING_CATEGORY(lcState)

namespace corvane {

namespace {

constexpr auto kDropRecheckDelay = 1200ms;
constexpr auto kRefreshStatusLimit = 3s;
constexpr auto kStateSyncPeriod = 3s;

} // namespace

void AppState::onEngineStatus(VpnStatus reported)
{
    if (reported == VpnStatus::error) {
        if (const auto message = m_engine->lastError())
            m_lastError = *message;
    }
    // While serial engine work runs, that work decides what its status
    // changes mean; its own disconnects are no drops.
    if (m_busy == 0) {
        const bool lost = reported == VpnStatus::disconnected || reported == VpnStatus::error;
        if (lost && m_status == VpnStatus::connected) {
            if (m_userStopped) {
                stopStateSync();
                m_status = VpnStatus::disconnected;
            } else {
                startBackground(checkReallyDropped(), "drop check");
            }
        } else if (reported == VpnStatus::connected && m_status == VpnStatus::disconnected && m_userStopped
            && m_attempt == 0) {
            // A tunnel left up by an earlier run: show it rather than hide it.
            m_userStopped = false;
            m_status = VpnStatus::connected;
            startStateSync();
        }
    }
    notify();
}

QCoro::Task<> AppState::checkReallyDropped()
{
    if (m_checkingDrop)
        co_return;
    m_checkingDrop = true;
    QPointer<AppState> self(this);
    try {
        co_await m_clock.sleep(kDropRecheckDelay);
        if (!self)
            co_return;
        if (m_userStopped || m_status != VpnStatus::connected) {
            m_checkingDrop = false;
            co_return;
        }
        co_await withTimeout(m_clock, m_engine->refreshStatus(), kRefreshStatusLimit);
        if (!self)
            co_return;
        if (m_userStopped || m_engine->status() == VpnStatus::connected) {
            m_checkingDrop = false;
            co_return;
        }
    } catch (...) {
        if (self)
            m_checkingDrop = false;
        throw;
    }
    qCDebug(lcState) << "VPN: туннель пропал — показываю «Не подключено»";
    stopStateSync();
    m_stageText.reset();
    m_status = VpnStatus::disconnected;
    m_userStopped = true;
    notify();
    m_checkingDrop = false;
}

void AppState::startStateSync()
{
    m_syncTimer.start(kStateSyncPeriod, [this] {
        if (m_busy == 0)
            startBackground(m_engine->refreshStatus(), "engine status refresh");
    });
}

void AppState::stopStateSync()
{
    m_syncTimer.stop();
}

} // namespace corvane
