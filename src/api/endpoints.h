#pragma once

#include "platform/clock.h"
#include "platform/http_client.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <optional>

namespace corvane {

class SettingsStore;
struct ServiceConfig;

// The service answers under a primary domain and two mirrors. Endpoints
// remembers which one works and moves requests to the next one when an
// attempt fails in transport or is answered by someone else (a blocking
// page, a fronting proxy). One instance per process.
class Endpoints {
public:
    using UriBuilder = std::function<QUrl(QString domain)>;
    // Performs one HTTP exchange with the given whole-request limit; the
    // HTTP client aborts it and fails with a timeout when the limit passes.
    using Issuer = std::function<QCoro::Task<HttpResponse>(QUrl uri, Millis limit)>;

    // `config.domains` must not be empty: primary first, then the mirrors.
    explicit Endpoints(const ServiceConfig &config);

    // Restores the domain that last answered. Call once at start, before any
    // request.
    void init(SettingsStore &settings);

    // The current domain first, then the others in their fixed order.
    QStringList order() const;
    QString domain() const { return m_domain; }
    // The web site of the current domain, without a trailing slash.
    QString site() const;

    // The service domain `uri`'s host belongs to (equal, or a sub-domain).
    std::optional<QString> ourDomainOf(const QUrl &uri) const;
    // `uri` with its service domain replaced by `domain`; unchanged when the
    // host is not one of ours.
    QUrl onDomain(const QUrl &uri, const QString &domain) const;

    // Whether an answer came from something in front of the service rather
    // than the service itself.
    static bool notOurs(const HttpResponse &response);

    // Tries the domains in order() until one gives the service's own answer,
    // which is returned whatever its status; that domain becomes current.
    // When every domain fails, throws HttpError: the timeout or connection
    // failure of the last attempt, otherwise a client failure describing it.
    // A failure of kind `other` (e.g. an unusable URI) ends the call at once.
    QCoro::Task<HttpResponse> send(UriBuilder uriFor, Issuer issue, Millis firstTry = 12s, Millis nextTry = 8s);

private:
    void adopt(const QString &domain);

    QStringList m_domains;
    QString m_domain;
    SettingsStore *m_settings = nullptr;
};

} // namespace corvane
