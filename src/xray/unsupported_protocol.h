#pragma once

#include "common/failure.h"

namespace corvane {

// A share link of a kind the core configuration cannot be built for. The
// connection sequence shows its sentence to the user as it is.
class UnsupportedProtocolException : public Failure {
public:
    UnsupportedProtocolException()
        : Failure(QStringLiteral("Этот протокол появится в следующем обновлении — выберите другой сервер"))
    {
    }
};

} // namespace corvane
