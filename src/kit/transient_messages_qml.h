#pragma once

#include "kit/transient_messages.h"

#include <QtQml/qqml.h>

namespace corvane {

// The page's notices as the QML singleton "TransientMessages"
// (TransientMessages.show(text)), timed by the application's clock.
class QmlTransientMessages : public TransientMessages {
    Q_OBJECT
    QML_NAMED_ELEMENT(TransientMessages)
    QML_SINGLETON

public:
    explicit QmlTransientMessages(QObject *parent = nullptr);
};

} // namespace corvane
