/*
 * Turns pointer events on the ring into a VPN toggle and drives the ring's animation from the VPN
 * status. A press runs from press() to release() or cancel(), and only a release that was not
 * cancelled toggles. Separately, the status and the window's visibility choose a frame interval,
 * and a repeating timer on the shared clock turns the time since the cycle began into a phase.
 */
#include "screens/home/connect_ring_gesture.h"

#include "kit/cv_theme.h"
#include "platform/clock.h"
#include "platform/desktop.h"
#include "state/app_state.h"

#include <QLineF>
#include <QWindow>

#include <cmath>

namespace corvane {

namespace {

// Index 1 runs half a cycle ahead and wraps: phase 0.75 becomes 1.25 and then 0.25.
qreal pulseProgress(qreal phase, int index)
{
    const qreal shifted = phase + 0.5 * index;
    return shifted - std::floor(shifted);
}

} // namespace

ConnectRingGesture::ConnectRingGesture(HomeContext context, QObject *parent)
    : QObject(parent)
    , m_context(context)
    , m_lastStatus(vpnStatusName(context.state.status()))
    , m_cycleStart(context.clock.now())
{
    connect(&m_context.state, &AppState::changed, this, &ConnectRingGesture::onStateChanged);
    // Forced, so a status that is already animated gets its timer without waiting for a change.
    followAnimation(true);
}

ConnectRingGesture::~ConnectRingGesture()
{
    // The repeating callback captures `this`, so it must be stopped before the object goes.
    m_context.clock.unschedule(m_frameTimer);
}

QColor ConnectRingGesture::statusColor() const
{
    return CvTheme::statusColor(vpnStatusName(m_context.state.status()));
}

bool ConnectRingGesture::stopLit() const
{
    const VpnStatus status = m_context.state.status();
    return status == VpnStatus::connecting || status == VpnStatus::connected;
}

QString ConnectRingGesture::actionName() const
{
    return stopLit() ? QStringLiteral("Отключить VPN") : QStringLiteral("Подключить VPN");
}

QString ConnectRingGesture::animation() const
{
    switch (m_context.state.status()) {
    case VpnStatus::connecting:
        return QStringLiteral("sweep");
    case VpnStatus::connected:
        return QStringLiteral("pulse");
    default:
        return QStringLiteral("still");
    }
}

bool ConnectRingGesture::animating() const
{
    const bool seen = m_windowVisibility != QWindow::Hidden && m_windowVisibility != QWindow::Minimized;
    return seen && animation() != QLatin1String("still");
}

void ConnectRingGesture::setWindowVisibility(int visibility)
{
    if (visibility == m_windowVisibility)
        return;
    m_windowVisibility = visibility;
    // The cycle start is kept, so a window shown again picks up the phase the elapsed time gives.
    followAnimation(false);
    Q_EMIT changed();
}

void ConnectRingGesture::onStateChanged()
{
    const QString status = vpnStatusName(m_context.state.status());
    // A change that leaves the status as it was must not jump the animation back to its start.
    const bool newCycle = status != m_lastStatus;
    if (newCycle) {
        m_lastStatus = status;
        m_cycleStart = m_context.clock.now();
    }
    // The frames of a new cycle count from its start.
    followAnimation(newCycle);
    Q_EMIT changed();
}

void ConnectRingGesture::followAnimation(bool restart)
{
    const Millis frame = !animating() ? Millis(0) : animation() == QLatin1String("sweep") ? sweepFrame : pulseFrame;
    if (frame == m_frame && !restart)
        return;
    // The old timer goes first, otherwise two would repeat and only the newer could be stopped.
    m_context.clock.unschedule(m_frameTimer);
    m_frameTimer = 0;
    m_frame = frame;
    if (frame > Millis(0))
        m_frameTimer = m_context.clock.schedule(frame, frame, [this] { showFrame(); });
    // Shows the phase at once instead of a frame later; with no animation this sets it to 0.
    showFrame();
}

void ConnectRingGesture::showFrame()
{
    const bool still = m_frame == Millis(0);
    // The remainder keeps the phase below 1: one and a quarter periods give 0.25.
    setPhase(still ? 0 : qreal((m_context.clock.now() - m_cycleStart) % periodMs) / periodMs);
}

void ConnectRingGesture::setPhase(qreal phase)
{
    if (phase == m_phase)
        return;
    m_phase = phase;
    Q_EMIT phaseChanged();
}

void ConnectRingGesture::press(qreal x, qreal y)
{
    if (m_down)
        return;
    m_down = true;
    m_cancelled = false;
    m_pressPoint = QPointF(x, y);
    m_pressAt = m_context.clock.now();
    ++m_pressSerial;
    m_pressedLook = true;
    m_context.desktop.hapticFeedback();
    Q_EMIT changed();
}

void ConnectRingGesture::move(qreal x, qreal y)
{
    if (!m_down || m_cancelled)
        return;
    if (QLineF(m_pressPoint, QPointF(x, y)).length() > cancelDistance) {
        // m_down stays true until the release, so coming back within the distance does not revive
        // the press.
        m_cancelled = true;
        endPress();
    }
}

void ConnectRingGesture::release()
{
    if (!m_down)
        return;
    m_down = false;
    if (m_cancelled)
        return;
    endPress();
    m_context.state.toggleVpn();
}

void ConnectRingGesture::activate()
{
    // Runs a whole press in one call, with its haptic feedback and minimum look, unless a pointer
    // already holds the ring.
    if (m_down)
        return;
    press(0, 0);
    release();
}

void ConnectRingGesture::cancel()
{
    if (!m_down)
        return;
    m_down = false;
    if (m_cancelled)
        return;
    m_cancelled = true;
    endPress();
}

void ConnectRingGesture::endPress()
{
    // A short tap keeps the pressed look for the rest of the minimum: released after a third of
    // it, the look lasts the other two thirds.
    const qint64 shown = m_context.clock.now() - m_pressAt;
    if (shown >= minPressedLookMs) {
        m_pressedLook = false;
        Q_EMIT changed();
        return;
    }
    // The serial ties the delayed reset to this press, so it cannot end the look of a later one.
    const int serial = m_pressSerial;
    m_context.clock.singleShot(Millis(minPressedLookMs - shown), this, [this, serial] {
        // A newer press owns the look now.
        if (serial != m_pressSerial)
            return;
        m_pressedLook = false;
        Q_EMIT changed();
    });
}

qreal ConnectRingGesture::pulseDiameter(qreal phase, int index)
{
    // At phase 0.25, index 0 is a quarter of the way from pulseFrom to pulseTo and index 1 three
    // quarters.
    return pulseFrom + (pulseTo - pulseFrom) * pulseProgress(phase, index);
}

qreal ConnectRingGesture::pulseOpacity(qreal phase, int index)
{
    // Fades towards zero as the circle nears full size, which hides its jump back to the start.
    return pulseStartOpacity * (1 - pulseProgress(phase, index));
}

} // namespace corvane
