#include "screens/login/login_qml.h"

#include "state/app_state.h"
#include "state/app_state_qml.h"

namespace corvane {

namespace {

LoginContext screenContext()
{
    // Start-up installs the one state before the root view is loaded.
    AppState *state = QmlAppState::create(nullptr, nullptr);
    return LoginContext { state->api(), state->clock(), [state] { return state->refreshAccount(); } };
}

} // namespace

QmlLoginViewModel::QmlLoginViewModel(QObject *parent)
    : LoginViewModel(screenContext(), parent)
{
}

} // namespace corvane
