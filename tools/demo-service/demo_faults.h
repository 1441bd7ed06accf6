#pragma once

#include "demo_http.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>

namespace corvane {

// How one domain misbehaves, so tests can walk the client through failover.
struct DemoFault {
    enum class Action {
        // Send `answer` in place of the real one.
        answer,
        // Keep the connection open and never say anything.
        hang,
        // Close the connection without an answer.
        close,
        // Promise a body, send part of it, then close.
        cutBody,
        // Promise a body, send part of it, then reset the connection.
        reset,
        // The domain's own port is closed; a request that still reaches it
        // through the shared port loses its connection unanswered.
        refuse,
    };

    Action action = Action::answer;
    DemoResponse answer;

    // "hang", "close", "cut-body", "reset", "refuse", "empty" (200 with no
    // body), "non-utf8", "huge" (a 16 MiB body), "<status>" or
    // "<status>-page" (a proxy's HTML page with that status, 400 to 599) or
    // "<status>-json" (the service's own JSON refusal).
    static std::optional<DemoFault> named(const QString &name);
};

// The fault in force per domain; a domain without one behaves.
class DemoFaults {
public:
    explicit DemoFaults(QStringList domains);

    // Whether set() would take these: a known domain and "none" or a fault.
    bool accepts(const QString &domain, const QString &name) const;
    // `name` "none" clears the domain's fault. False for an unknown domain or
    // fault name, changing nothing.
    bool set(const QString &domain, const QString &name);
    const DemoFault *faultFor(const QString &domain) const;

private:
    QStringList m_domains;
    QHash<QString, DemoFault> m_faults;
};

} // namespace corvane
