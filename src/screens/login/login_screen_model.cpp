#include "screens/login/login_screen_model.h"

#include "state/app_state.h"
#include "state/app_state_qml.h"

namespace corvane {

namespace {

LoginContext screenContext()
{
    // Start-up installs the one state before the root view is loaded.
    AppState *state = AppStateForeign::create(nullptr, nullptr);
    return LoginContext { state->api(), state->clock(), [state] { return state->refreshAccount(); } };
}

} // namespace

LoginScreenModel::LoginScreenModel(QObject *parent)
    : LoginViewModel(screenContext(), parent)
{
}

} // namespace corvane
