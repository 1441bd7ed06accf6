#pragma once

#include "common/failure.h"

namespace corvane {

// One connect as the steps of its switch-on see it. Once abandoned, each
// step gives up after its current wait, so the disconnect queued behind the
// switch-on runs at once and nothing is switched on late.
class ConnectAttempt {
public:
    void abandon() { m_abandoned = true; }
    bool abandoned() const { return m_abandoned; }
    // Ends an abandoned connect's switch-on with a failure; does nothing
    // while the connect is wanted.
    void check() const
    {
        if (m_abandoned)
            throw Failure(QStringLiteral("Подключение отменено."));
    }

private:
    bool m_abandoned = false;
};

} // namespace corvane
