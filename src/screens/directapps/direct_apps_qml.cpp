#include "screens/directapps/direct_apps_qml.h"

#include "state/app_state_qml.h"

namespace corvane {

QmlDirectAppsViewModel::QmlDirectAppsViewModel(QObject *parent)
    // Start-up installs the one state before the root view is loaded.
    : DirectAppsViewModel(*QmlAppState::create(nullptr, nullptr), parent)
{
}

} // namespace corvane
