#pragma once

#include "platform/clock.h"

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

    explicit TourStarter(AppState &state, QObject *parent = nullptr);
    ~TourStarter() override;

    // The home screen has just been created; a tour not yet shown starts
    // once the account is there (or has had its time to come).
    Q_INVOKABLE void homeShown();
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
    // Waits on timers rather than in a coroutine, so nothing is left
    // suspended when the window closes mid-wait.
    void waitForAccount();
    void stopWaiting();

    AppState &m_state;
    Clock &m_clock;
    Clock::TimerId m_wait = 0;
    int m_checksLeft = 0;
    bool m_touring = false;
};

} // namespace corvane
