/*
 * Requests the tour after the home view appears, once an account is present or the checks run out,
 * and records it as done when it closes. One pending timer, m_wait, drives the waiting, with 0
 * meaning none.
 */
#include "screens/tour/tour_starter.h"

#include "state/app_state.h"

namespace corvane {

TourStarter::TourStarter(AppState &state, QObject *parent)
    : QObject(parent)
    , m_state(state)
    , m_clock(state.clock())
{
}

TourStarter::~TourStarter()
{
    // The scheduled callbacks capture this, so none may stay pending after destruction.
    stopWaiting();
}

void TourStarter::homeShown()
{
    stopWaiting();
    if (m_state.tourDone())
        return;
    m_checksLeft = accountChecks;
    waitForAccount();
}

void TourStarter::waitForAccount()
{
    if (m_state.account() || m_checksLeft == 0) {
        m_wait = m_clock.schedule(settleDelay, 0ms, [this] {
            m_wait = 0;
            // Asked again because the tour may have been marked done during the delay.
            if (!m_state.tourDone())
                showTour();
        });
        return;
    }
    --m_checksLeft;
    m_wait = m_clock.schedule(accountCheckInterval, 0ms, [this] {
        m_wait = 0;
        waitForAccount();
    });
}

void TourStarter::stopWaiting()
{
    if (m_wait != 0)
        m_clock.unschedule(std::exchange(m_wait, 0));
}

void TourStarter::homeGone()
{
    stopWaiting();
}

void TourStarter::showTour()
{
    if (m_touring)
        return;
    m_touring = true;
    Q_EMIT tourRequested();
}

void TourStarter::tourClosed()
{
    if (!m_touring)
        return;
    m_touring = false;
    m_state.setTourDone();
}

} // namespace corvane
