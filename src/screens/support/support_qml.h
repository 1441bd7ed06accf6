#pragma once

#include "screens/support/new_ticket_view_model.h"
#include "screens/support/support_view_model.h"

#include <QtQml/qqml.h>

namespace corvane {

// The support pages' models as QML creates them: bound to the one AppState,
// whose API client, clock, desktop and service constants they use.

class QmlSupportViewModel : public SupportViewModel {
    Q_OBJECT
    QML_NAMED_ELEMENT(SupportViewModel)

public:
    explicit QmlSupportViewModel(QObject *parent = nullptr);
};

class QmlNewTicketViewModel : public NewTicketViewModel {
    Q_OBJECT
    QML_NAMED_ELEMENT(NewTicketViewModel)

public:
    explicit QmlNewTicketViewModel(QObject *parent = nullptr);
};

} // namespace corvane
