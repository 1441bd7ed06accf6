/*
 * Runs the subscription refresh behind a button and shows its outcome for a while. One phase value
 * decides icon, label, colour and whether the button is enabled; run() moves it from busy to
 * succeeded or failed, and the timer returns it to idle.
 */
#include "screens/home/refresh_sub_button_model.h"

#include "common/detached.h"
#include "screens/home/home_log.h"
#include "state/app_state.h"

#include <QPointer>

namespace corvane {

RefreshSubButtonModel::RefreshSubButtonModel(HomeContext context, QObject *parent)
    : QObject(parent)
    , m_context(context)
    , m_reset(context.clock)
{
}

QString RefreshSubButtonModel::icon() const
{
    switch (m_phase) {
    case Phase::busy:
        return QStringLiteral("spinner");
    case Phase::succeeded:
        return QStringLiteral("check");
    case Phase::failed:
        return QStringLiteral("cross");
    case Phase::idle:
        break;
    }
    return QStringLiteral("sync");
}

QString RefreshSubButtonModel::label() const
{
    // Busy keeps the idle label and colour; only the icon tells them apart.
    switch (m_phase) {
    case Phase::succeeded:
        return QStringLiteral("Обновлено");
    case Phase::failed:
        return QStringLiteral("Не удалось");
    case Phase::idle:
    case Phase::busy:
        break;
    }
    return QStringLiteral("Обновить");
}

QColor RefreshSubButtonModel::color() const
{
    switch (m_phase) {
    case Phase::succeeded:
        return QColor(0x2FD483);
    case Phase::failed:
        return QColor(0xFF6B6B);
    case Phase::idle:
    case Phase::busy:
        break;
    }
    return QColor(0x93A0BD);
}

void RefreshSubButtonModel::setPhase(Phase phase)
{
    if (phase == m_phase)
        return;
    m_phase = phase;
    Q_EMIT changed();
}

void RefreshSubButtonModel::press()
{
    runDetached(run(), lcHome(), "subscription refresh");
}

QCoro::Task<> RefreshSubButtonModel::run()
{
    // Needed besides the enabled property, since press() and run() can be called directly.
    if (m_phase == Phase::busy)
        co_return;
    // A tick left from the previous result would otherwise set idle in the middle of this refresh
    // and let a second one start.
    m_reset.stop();
    setPhase(Phase::busy);
    QPointer<RefreshSubButtonModel> self(this);
    bool refreshed = false;
    try {
        refreshed = co_await m_context.state.refreshSubscription();
    } catch (const std::exception &e) {
        // refreshed stays false, so an exception ends in the failed phase like a plain refusal.
        qCDebug(lcHome) << "subscription refresh failed:" << e.what();
    }
    if (!self)
        co_return;
    setPhase(refreshed ? Phase::succeeded : Phase::failed);
    m_reset.start(resetDelay, [this] {
        m_reset.stop();
        setPhase(Phase::idle);
    });
}

} // namespace corvane
