#pragma once

#include "platform/clock.h"
#include "screens/home/home_context.h"

#include <QColor>
#include <QObject>
#include <QPointF>
#include <QString>

namespace corvane {

// The connect ring's press handling and the look that follows the state.
// A press shows the pressed look for at least `minPressedLook`; moving more
// than `cancelDistance` from the press point cancels it; a release toggles
// the connection once unless the press was cancelled.
class ConnectRingGesture : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool pressedLook READ pressedLook NOTIFY changed)
    Q_PROPERTY(QColor statusColor READ statusColor NOTIFY changed)
    // START is lit while idle, STOP (and the icon) while a connection is up
    // or being made.
    Q_PROPERTY(bool stopLit READ stopLit NOTIFY changed)
    // What pressing the ring does now, as a screen reader names it.
    Q_PROPERTY(QString actionName READ actionName NOTIFY changed)
    // "sweep" while connecting, "pulse" while connected, "still" otherwise.
    Q_PROPERTY(QString animation READ animation NOTIFY changed)
    // Whether the animation runs: it moves and the window is seen.
    Q_PROPERTY(bool animating READ animating NOTIFY changed)
    // Where the animation is, 0..1 of its period: it starts from 0 on every
    // status change and moves a frame at a time while it runs; 0 otherwise.
    Q_PROPERTY(qreal phase READ phase NOTIFY phaseChanged)
    Q_PROPERTY(int windowVisibility READ windowVisibility WRITE setWindowVisibility NOTIFY changed)

public:
    static constexpr qreal cancelDistance = 30;
    static constexpr int minPressedLookMs = 120;
    static constexpr qreal pulseFrom = 178;
    static constexpr qreal pulseTo = 230;
    static constexpr qreal pulseStartOpacity = 0.45;
    static constexpr qint64 periodMs = 2000;
    // The sweep turns 3° a frame at 60 frames a second. The pulse grows by
    // about a pixel a frame at 24, so more frames would look the same while
    // each costs a software-rendered frame.
    static constexpr Millis sweepFrame { 16 };
    static constexpr Millis pulseFrame { 42 };

    explicit ConnectRingGesture(HomeContext context, QObject *parent = nullptr);
    ~ConnectRingGesture() override;

    bool pressedLook() const { return m_pressedLook; }
    QColor statusColor() const;
    bool stopLit() const;
    QString actionName() const;
    QString animation() const;
    bool animating() const;
    qreal phase() const { return m_phase; }
    int windowVisibility() const { return m_windowVisibility; }
    // A QWindow::Visibility value.
    void setWindowVisibility(int visibility);

    Q_INVOKABLE void press(qreal x, qreal y);
    Q_INVOKABLE void move(qreal x, qreal y);
    Q_INVOKABLE void release();
    // The pointer was taken away (another item grabbed it): never toggles.
    Q_INVOKABLE void cancel();
    // A press from the keyboard or a screen reader: a tap without a pointer.
    Q_INVOKABLE void activate();

    // The pulse circle `index` (0 or 1, half a period apart) at `phase`
    // (0..1 of the period): its diameter and its opacity.
    Q_INVOKABLE static qreal pulseDiameter(qreal phase, int index);
    Q_INVOKABLE static qreal pulseOpacity(qreal phase, int index);

Q_SIGNALS:
    void changed();
    void phaseChanged();

private:
    void onStateChanged();
    void endPress();
    // Starts, changes or stops the frame timer to suit the animation; a
    // restart begins a new cycle's frames even at the same frame rate.
    void followAnimation(bool restart);
    void showFrame();
    void setPhase(qreal phase);

    HomeContext m_context;
    bool m_down = false;
    bool m_cancelled = false;
    bool m_pressedLook = false;
    QPointF m_pressPoint;
    qint64 m_pressAt = 0;
    // Tells a late release of the look from an older press apart.
    int m_pressSerial = 0;
    QString m_lastStatus;
    qint64 m_cycleStart = 0;
    qreal m_phase = 0;
    Millis m_frame { 0 };
    Clock::TimerId m_frameTimer = 0;
    int m_windowVisibility = 2; // QWindow::Windowed
};

} // namespace corvane
