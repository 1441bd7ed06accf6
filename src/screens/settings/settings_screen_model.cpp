#include "screens/settings/settings_screen_model.h"

#include "state/app_state_qml.h"

namespace corvane {

namespace {

SettingsContext screenContext()
{
    // Start-up installs the one state before the root view is loaded.
    AppState *state = AppStateForeign::create(nullptr, nullptr);
    return SettingsContext { *state, state->desktop(), state->system(), state->clock() };
}

} // namespace

SettingsScreenModel::SettingsScreenModel(QObject *parent)
    : SettingsViewModel(screenContext(), parent)
{
}

} // namespace corvane
