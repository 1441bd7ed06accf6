#include "screens/settings/settings_qml.h"

#include "state/app_state_qml.h"

namespace corvane {

namespace {

SettingsContext screenContext()
{
    // Start-up installs the one state before the root view is loaded.
    AppState *state = QmlAppState::create(nullptr, nullptr);
    return SettingsContext { *state, state->desktop(), state->system(), state->clock() };
}

} // namespace

QmlSettingsViewModel::QmlSettingsViewModel(QObject *parent)
    : SettingsViewModel(screenContext(), parent)
{
}

} // namespace corvane
