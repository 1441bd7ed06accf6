/*
 * Lets QML make both models with no context of its own, by calling panelContext() in each
 * constructor; the AppState must be installed before then.
 */
#include "screens/admin/support_desk_qml.h"

#include "screens/admin/panel_context_qml.h"

namespace corvane {

QmlSupportDeskViewModel::QmlSupportDeskViewModel(QObject *parent)
    : SupportDeskViewModel(panelContext(), parent)
{
}

QmlAdminTicketChatModel::QmlAdminTicketChatModel(QObject *parent)
    : AdminTicketChatModel(panelContext(), parent)
{
}

} // namespace corvane
