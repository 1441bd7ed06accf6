#pragma once

#include "platform/clock.h"

#include <QCoro/QCoroTask>
#include <QObject>

namespace corvane {

class AppState;

// Decides when the home screen's guided tour runs: once for a new user,
// shortly after the account has loaded, and again whenever the user asks
// for it. Showing it is the overlay's business; this only asks for it and
// records afterwards that it was shown.
class TourStarter : public QObject {
    Q_OBJECT

public:
    static constexpr Millis accountCheckInterval = 250ms;
    static constexpr int accountChecks = 20;
    static constexpr Millis settleDelay = 400ms;

    TourStarter(AppState &state, Clock &clock, QObject *parent = nullptr);

    // The home screen has just been created; a tour not yet shown starts
    // once the account is there (or has had its time to come).
    Q_INVOKABLE void homeShown();
    QCoro::Task<> homeShownTask();
    // The home screen is gone; a start still waiting is dropped.
    Q_INVOKABLE void homeGone();

    // Asks for the tour now, unless one is already showing.
    Q_INVOKABLE void showTour();
    // The tour has closed, however it closed.
    Q_INVOKABLE void tourClosed();
    bool touring() const { return m_touring; }

Q_SIGNALS:
    void tourRequested();

private:
    AppState &m_state;
    Clock &m_clock;
    // Counts home screens, so a wait begun for one does not fire for another.
    int m_homeGeneration = 0;
    bool m_homeAlive = false;
    bool m_touring = false;
};

} // namespace corvane
