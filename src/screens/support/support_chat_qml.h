#pragma once

#include "screens/support/support_picture.h"
#include "screens/support/ticket_chat_model.h"

#include <QtQml/qqml.h>

namespace corvane {

// The support conversation's models as the pages create them: bound to the
// one AppState, its API client and the application's clock.

class QmlTicketChatModel : public TicketChatModel {
    Q_OBJECT
    QML_NAMED_ELEMENT(TicketChatModel)

public:
    explicit QmlTicketChatModel(QObject *parent = nullptr);
};

// Every display shares the application's one picture cache.
class QmlSupportPicture : public SupportPicture {
    Q_OBJECT
    QML_NAMED_ELEMENT(SupportPicture)

public:
    explicit QmlSupportPicture(QObject *parent = nullptr);
};

} // namespace corvane
