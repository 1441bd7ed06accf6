#pragma once

#include "platform/clock.h"
#include "screens/home/home_context.h"

#include <QColor>
#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>

namespace corvane {

// The server sheet's "Обновить" button: refreshes the subscription, shows
// how it went and falls back to idle 2.2 seconds later. A new press or the
// button's end cancels a pending fall-back.
class RefreshSubButtonModel : public QObject {
    Q_OBJECT
    // "sync", "spinner", "check" or "cross".
    Q_PROPERTY(QString icon READ icon NOTIFY changed)
    Q_PROPERTY(QString label READ label NOTIFY changed)
    Q_PROPERTY(QColor color READ color NOTIFY changed)
    Q_PROPERTY(bool enabled READ enabled NOTIFY changed)

public:
    enum class Phase { idle, busy, succeeded, failed };
    static constexpr Millis resetDelay { 2200 };

    explicit RefreshSubButtonModel(HomeContext context, QObject *parent = nullptr);

    Phase phase() const { return m_phase; }
    bool resetPending() const { return m_reset.isActive(); }
    QString icon() const;
    QString label() const;
    QColor color() const;
    bool enabled() const { return m_phase != Phase::busy; }

    Q_INVOKABLE void press();
    QCoro::Task<> run();

Q_SIGNALS:
    void changed();

private:
    void setPhase(Phase phase);

    HomeContext m_context;
    Phase m_phase = Phase::idle;
    // One-shot in effect: it stops itself on its first tick.
    PeriodicTimer m_reset;
};

} // namespace corvane
