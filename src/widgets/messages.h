#pragma once

#include "widgets/transient_messages.h"

#include <QtQml/qqml.h>

namespace corvane {

// The page's notices as the QML singleton "Messages" (Messages.show(text)),
// timed by the application's clock.
class Messages : public TransientMessages {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit Messages(QObject *parent = nullptr);
};

} // namespace corvane
