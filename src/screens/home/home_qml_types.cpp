/*
 * Supplies parent-only constructors for the home models registered under their own class names,
 * filling in the context from the one AppState where the base class asks for it.
 */
#include "screens/home/home_qml_types.h"

#include "state/app_state.h"
#include "state/app_state_qml.h"

namespace corvane {

namespace {

HomeContext screenContext()
{
    // Start-up installs the one state before the root view is loaded.
    AppState *state = AppStateForeign::create(nullptr, nullptr);
    return HomeContext { *state, state->clock(), state->desktop() };
}

} // namespace

HomeScreenModel::HomeScreenModel(QObject *parent)
    : HomeViewModel(screenContext(), parent)
{
}

ConnectRingModel::ConnectRingModel(QObject *parent)
    : ConnectRingGesture(screenContext(), parent)
{
}

// Takes no context: this gesture reaches the state only through the home model that is set on it.
PullRefreshModel::PullRefreshModel(QObject *parent)
    : PullRefreshGesture(parent)
{
}

ServerSheetListModel::ServerSheetListModel(QObject *parent)
    : ServerSheetModel(screenContext(), parent)
{
}

RefreshSubButtonState::RefreshSubButtonState(QObject *parent)
    : RefreshSubButtonModel(screenContext(), parent)
{
}

} // namespace corvane
