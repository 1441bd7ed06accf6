#include "screens/support/support_qml.h"

#include "state/app_state_qml.h"

namespace corvane {

namespace {

AppState &screenState()
{
    // Start-up installs the one state before the root view is loaded.
    return *QmlAppState::create(nullptr, nullptr);
}

} // namespace

QmlSupportViewModel::QmlSupportViewModel(QObject *parent)
    : SupportViewModel(screenState(), parent)
{
}

QmlNewTicketViewModel::QmlNewTicketViewModel(QObject *parent)
    : NewTicketViewModel(screenState(), parent)
{
}

} // namespace corvane
