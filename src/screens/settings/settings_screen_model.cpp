#include "screens/settings/settings_screen_model.h"

#include "platform/qt_system_info.h"
#include "state/app_state_qml.h"
#include "widgets/interface_clock.h"

namespace corvane {

namespace {

SettingsContext screenContext()
{
    // Package facts hold no state, so the page may read its own.
    static QtSystemInfo system;
    // Start-up installs the one state before the root view is loaded.
    AppState *state = AppStateForeign::create(nullptr, nullptr);
    return SettingsContext { *state, state->desktop(), system, interfaceClock() };
}

} // namespace

SettingsScreenModel::SettingsScreenModel(QObject *parent)
    : SettingsViewModel(screenContext(), parent)
{
}

} // namespace corvane
