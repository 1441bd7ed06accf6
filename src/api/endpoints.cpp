/*
 * Keeps track of which service domain works and retries requests over the others. send() takes the
 * order of domains, has the issuer try them one at a time, and adopts the first that gives the
 * service's own answer. Adopting changes the shared current domain and, once init() has supplied
 * the settings, stores it for the next start. The current domain is always one of the configured
 * ones, which order() and site() rely on.
 */
#include "api/endpoints.h"

#include "common/settings_keys.h"
#include "platform/service_config.h"
#include "platform/settings_store.h"

#include <stdexcept>

namespace corvane {

Endpoints::Endpoints(const ServiceConfig &config)
    : m_domains(config.domains)
{
    if (m_domains.isEmpty())
        throw std::invalid_argument("the service configuration names no domain");
    m_domain = m_domains.first();
}

void Endpoints::init(SettingsStore &settings)
{
    m_settings = &settings;
    // A stored domain that has left the configuration is ignored, and the primary stays current.
    // The settings are held by pointer and must outlive this object.
    const auto stored = settings.string(keys::apiDomain);
    if (stored && m_domains.contains(*stored))
        m_domain = *stored;
}

QStringList Endpoints::order() const
{
    QStringList order { m_domain };
    for (const QString &domain : m_domains) {
        if (domain != m_domain)
            order << domain;
    }
    return order;
}

QString Endpoints::site() const
{
    return QStringLiteral("https://") + m_domain;
}

std::optional<QString> Endpoints::ourDomainOf(const QUrl &uri) const
{
    const QString host = uri.host();
    for (const QString &domain : m_domains) {
        // The leading dot keeps look-alikes out: "notone.example" does not belong to
        // "one.example", while "api.one.example" does.
        if (host == domain || host.endsWith(QLatin1Char('.') + domain))
            return domain;
    }
    return std::nullopt;
}

QUrl Endpoints::onDomain(const QUrl &uri, const QString &domain) const
{
    const auto ours = ourDomainOf(uri);
    if (!ours)
        return uri;
    QUrl moved = uri;
    // Cutting our domain's length off the end keeps the sub-domain: "api.one.example" loses 11
    // characters, leaving "api.", and becomes "api.two.example".
    moved.setHost(uri.host().chopped(ours->size()) + domain);
    return moved;
}

bool Endpoints::notOurs(const HttpResponse &response)
{
    const int status = response.statusCode;
    if (status == 451 || (status >= 520 && status <= 530))
        return true;
    // A 403 counts as foreign only when it is an HTML page; with JSON it is the service's own
    // refusal and must reach the caller.
    return status == 403 && response.header("Content-Type").toLower().contains("text/html");
}

void Endpoints::adopt(const QString &domain)
{
    if (domain == m_domain)
        return;
    m_domain = domain;
    // A write that fails to persist only costs a retry on the next start.
    if (m_settings != nullptr)
        m_settings->setString(keys::apiDomain, domain);
}

QCoro::Task<HttpResponse> Endpoints::send(UriBuilder uriFor, Issuer issue, Millis firstTry, Millis nextTry)
{
    // Other requests may switch the current domain while this one runs; it
    // keeps the order it started with.
    const QStringList attempts = order();
    // Set whenever the loop runs out: order() holds at least one domain, and a pass that neither
    // returns nor throws records its error.
    std::optional<HttpError> last;
    for (qsizetype i = 0; i < attempts.size(); ++i) {
        const QString domain = attempts[i];
        std::optional<HttpResponse> response;
        try {
            response = co_await issue(uriFor(domain), i == 0 ? firstTry : nextTry);
        } catch (const HttpError &error) {
            if (error.kind() == HttpError::Kind::other)
                throw;
            last = error;
            continue;
        }
        if (notOurs(*response)) {
            last = HttpError(
                HttpError::Kind::protocol, QStringLiteral("ответ не от нашего сервера (%1)").arg(response->statusCode));
            continue;
        }
        adopt(domain);
        co_return std::move(*response);
    }
    // Only the last attempt decides: a timeout on the first domain followed by a foreign page on
    // the last is reported as a client failure.
    if (last->kind() == HttpError::Kind::timeout || last->kind() == HttpError::Kind::connection)
        throw *last;
    throw HttpError(HttpError::Kind::client, last->description());
}

} // namespace corvane
