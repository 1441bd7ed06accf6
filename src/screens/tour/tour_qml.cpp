/*
 * Builds the tour starter on the AppState that QmlAppState::create returns.
 */
#include "screens/tour/tour_qml.h"

#include "state/app_state_qml.h"

namespace corvane {

QmlTourStarter::QmlTourStarter(QObject *parent)
    : TourStarter(*QmlAppState::create(nullptr, nullptr), parent)
{
}

} // namespace corvane
