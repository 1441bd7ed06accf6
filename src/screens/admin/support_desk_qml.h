#pragma once

#include "screens/admin/admin_ticket_chat_model.h"
#include "screens/admin/support_desk_view_model.h"

#include <QtQml/qqml.h>

namespace corvane {

// The support desk's models as QML creates them: the tab's while it is
// shown, a ticket page's while it is open; bound to the one AppState's API
// client, clock and desktop.

class QmlSupportDeskViewModel : public SupportDeskViewModel {
    Q_OBJECT
    QML_NAMED_ELEMENT(SupportDeskViewModel)

public:
    explicit QmlSupportDeskViewModel(QObject *parent = nullptr);
};

class QmlAdminTicketChatModel : public AdminTicketChatModel {
    Q_OBJECT
    QML_NAMED_ELEMENT(AdminTicketChatModel)

public:
    explicit QmlAdminTicketChatModel(QObject *parent = nullptr);
};

} // namespace corvane
