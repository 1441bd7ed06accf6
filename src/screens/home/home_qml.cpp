/*
 * Gives QML-created home models the parent-only constructor QML needs, by fetching the one
 * AppState and passing the base class a context built from it.
 */
#include "screens/home/home_qml.h"

#include "state/app_state.h"
#include "state/app_state_qml.h"

namespace corvane {

namespace {

HomeContext screenContext()
{
    // Start-up installs the one state before the root view is loaded.
    AppState *state = QmlAppState::create(nullptr, nullptr);
    // The context holds references and the pointer is not checked, so the state must exist before
    // QML creates any of these objects.
    return HomeContext { *state, state->clock(), state->desktop() };
}

} // namespace

QmlHomeViewModel::QmlHomeViewModel(QObject *parent)
    : HomeViewModel(screenContext(), parent)
{
}

QmlConnectRingGesture::QmlConnectRingGesture(QObject *parent)
    : ConnectRingGesture(screenContext(), parent)
{
}

QmlServerSheetModel::QmlServerSheetModel(QObject *parent)
    : ServerSheetModel(screenContext(), parent)
{
}

QmlRefreshSubButtonModel::QmlRefreshSubButtonModel(QObject *parent)
    : RefreshSubButtonModel(screenContext(), parent)
{
}

QmlUpdateCardModel::QmlUpdateCardModel(QObject *parent)
    : UpdateCardModel(screenContext(), QmlAppState::create(nullptr, nullptr)->updater(), parent)
{
}

} // namespace corvane
