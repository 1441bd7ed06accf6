#include "screens/tour/home_tour_starter.h"

#include "state/app_state_qml.h"
#include "widgets/interface_clock.h"

namespace corvane {

HomeTourStarter::HomeTourStarter(QObject *parent)
    : TourStarter(*AppStateForeign::create(nullptr, nullptr), interfaceClock(), parent)
{
}

} // namespace corvane
