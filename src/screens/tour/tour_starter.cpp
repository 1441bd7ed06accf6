#include "screens/tour/tour_starter.h"

#include "common/detached.h"
#include "state/app_state.h"

#include <QLoggingCategory>
#include <QPointer>

Q_LOGGING_CATEGORY(lcTour, "corvane.tour")

namespace corvane {

TourStarter::TourStarter(AppState &state, Clock &clock, QObject *parent)
    : QObject(parent)
    , m_state(state)
    , m_clock(clock)
{
}

void TourStarter::homeShown()
{
    runDetached(homeShownTask(), lcTour(), "first-run tour");
}

QCoro::Task<> TourStarter::homeShownTask()
{
    const int generation = ++m_homeGeneration;
    m_homeAlive = true;
    if (m_state.tourDone())
        co_return;
    QPointer<TourStarter> self(this);
    Clock &clock = m_clock;
    auto stillShown = [&self, generation] { return self && self->m_homeAlive && self->m_homeGeneration == generation; };
    for (int check = 0; check < accountChecks && !m_state.account(); ++check) {
        co_await clock.sleep(accountCheckInterval);
        if (!stillShown())
            co_return;
    }
    co_await clock.sleep(settleDelay);
    if (stillShown() && !m_state.tourDone())
        showTour();
}

void TourStarter::homeGone()
{
    m_homeAlive = false;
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
