/*
 * Builds the tour starter on the AppState that AppStateForeign::create returns.
 */
#include "screens/tour/home_tour_starter.h"

#include "state/app_state_qml.h"

namespace corvane {

HomeTourStarter::HomeTourStarter(QObject *parent)
    : TourStarter(*AppStateForeign::create(nullptr, nullptr), parent)
{
}

} // namespace corvane
