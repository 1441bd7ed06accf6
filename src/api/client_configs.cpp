/*
 * Downloads what the client needs besides the plain JSON calls: server links, server loads and the
 * offer of a newer build. Most of it goes through Endpoints::send, which changes domain on
 * failure; a subscription on a foreign host is fetched directly. send() returns the service's
 * answer whatever its status, so each caller checks the status itself. The extra links and the
 * update check are optional and turn a failure into an empty result, while the subscription and
 * the loads let it reach the caller.
 */
#include "api/api_exception.h"
#include "api/api_format_error.h"
#include "api/api_log.h"
#include "api/client.h"
#include "api/json_fields.h"
#include "api/subscription_body.h"
#include "platform/http_client.h"

#include <QRegularExpression>

namespace corvane {

QCoro::Task<QStringList> ApiClient::fetchConfigs(QString subscriptionUrl)
{
    // A QCoro task starts running when it is called, so the extra links load while the
    // subscription downloads. Awaiting it here would make the two waits add up.
    auto extraLinks = extraLinksOrNone();
    const QUrl address(subscriptionUrl, QUrl::StrictMode);
    // Only network addresses: the service must not make us read local files.
    if (!address.isValid()
        || (address.scheme() != QStringLiteral("https") && address.scheme() != QStringLiteral("http")))
        throw ApiFormatError(QStringLiteral("Адрес подписки некорректен"));
    const HttpResponse response = co_await downloadSubscription(address);
    // Any status below 400 goes on to be parsed as a subscription, not only 200.
    if (response.statusCode >= 400)
        throw ApiException(response.statusCode, QStringLiteral("Не удалось получить конфигурацию"));
    QStringList links = subscriptionLinks(response.body);
    // The subscription's own links come first and the extra ones after them. A failed extra
    // request adds nothing here, because extraLinksOrNone() has already turned the exception into
    // an empty list.
    links += co_await std::move(extraLinks);
    co_return links;
}

QCoro::Task<HttpResponse> ApiClient::downloadSubscription(QUrl address)
{
    if (m_endpoints.ourDomainOf(address)) {
        // Only the host's domain part changes between attempts; sub-domain, path and query of the
        // subscription stay. The address is captured by value, so the builder does not depend on
        // the parameter.
        const auto onDomain = [this, address](QString domain) { return m_endpoints.onDomain(address, domain); };
        // The 12 seconds apply to the first domain only; later ones get the default limit of
        // send(), 8 seconds.
        co_return co_await m_endpoints.send(
            onDomain, issuer("GET", QByteArray(), Identity::anonymous, maxSubscriptionBytes), 12s);
    }
    // A foreign host has no mirrors to fail over to.
    HttpRequest request;
    request.url = address;
    request.timeout = 15s;
    request.maxBodyBytes = maxSubscriptionBytes;
    co_return co_await m_http.send(std::move(request));
}

QCoro::Task<QStringList> ApiClient::extraLinksOrNone()
{
    try {
        // The co_await has to stay inside the try: handing the task on unawaited would let its
        // exception pass by this catch.
        co_return co_await fetchHysteria();
    } catch (const std::exception &e) {
        qCInfo(lcApi) << "extra server links unavailable:" << e.what();
        co_return QStringList();
    }
}

QCoro::Task<QStringList> ApiClient::fetchHysteria()
{
    // Without a token no request is made, and the result is the same empty list as for an answer
    // other than 200.
    if (!token())
        co_return QStringList();
    const HttpResponse response = co_await m_endpoints.send(apiUri(QStringLiteral("/servers/hysteria")),
        issuer("GET", QByteArray(), Identity::withHeaders, maxJsonBytes), 8s, 6s);
    if (response.statusCode != 200)
        co_return QStringList();
    const Json answer = json::parse(response.body, "links");
    // json::object() returns the same object it was given, so this iterator may be compared with
    // answer.end() below.
    const auto links = json::object(answer, "links").find("links");
    QStringList result;
    if (links == answer.end() || !links->is_array())
        co_return result;
    for (const Json &link : *links) {
        // One entry that is not text fails the whole read, and the links already collected are
        // lost with it. By contrast, a missing or non-array "links" counts as an empty list.
        if (!link.is_string())
            json::malformed("links");
        result << QString::fromStdString(link.get<std::string>());
    }
    co_return result;
}

QCoro::Task<QHash<QString, double>> ApiClient::fetchServerLoads()
{
    const HttpResponse response = co_await m_endpoints.send(apiUri(QStringLiteral("/servers/load")),
        issuer("GET", QByteArray(), Identity::anonymous, maxJsonBytes), 5s, 4s);
    QHash<QString, double> loads;
    // An answer other than 200 gives an empty table, but transport and format errors are thrown to
    // the caller.
    if (response.statusCode != 200)
        co_return loads;
    const Json answer = json::parse(response.body, "load");
    if (!answer.is_array())
        json::malformed("load");
    for (const Json &item : answer) {
        const Json &entry = json::object(item, "load");
        // A host listed twice keeps its last load, since insert() replaces the earlier value.
        loads.insert(json::requiredText(entry, "host"), json::requiredReal(entry, "load"));
    }
    co_return loads;
}

namespace {

// "sha256": {"windows": 64 hex digits}, or absent. A digest that is there
// but unreadable makes the whole file malformed: an offer whose check
// cannot be made is no offer, rather than one installed unchecked.
std::optional<QByteArray> windowsSha256(const Json &file)
{
    const auto digests = file.find("sha256");
    if (digests == file.end() || digests->is_null())
        return std::nullopt;
    // A digest list without a "windows" entry, or with null there, reads like no digest at all; an
    // empty text does not, as it fails the pattern below.
    const std::optional<QString> windows = json::optionalText(json::object(*digests, "sha256"), "windows");
    if (!windows)
        return std::nullopt;
    static const QRegularExpression hex(QStringLiteral("^[0-9A-Fa-f]{64}$"));
    if (!hex.match(*windows).hasMatch())
        json::malformed("sha256");
    // The result stays hex text in lower case and is not decoded to raw bytes: "AB" becomes "ab".
    return windows->toLatin1().toLower();
}

} // namespace

// Callers cannot tell a failed check from being up to date: both give an empty result, and only
// the log holds the reason.
QCoro::Task<std::optional<AppUpdate>> ApiClient::checkUpdate(qint64 runningBuild)
{
    try {
        co_return co_await findUpdate(runningBuild);
    } catch (const std::exception &e) {
        qCInfo(lcApi) << "update check failed:" << e.what();
        co_return std::nullopt;
    }
}

QCoro::Task<std::optional<AppUpdate>> ApiClient::findUpdate(qint64 runningBuild)
{
    // The version file lies on the web site, not on the API host.
    const HttpResponse response = co_await m_endpoints.send(siteUri(QStringLiteral("/app-version.json")),
        issuer("GET", QByteArray(), Identity::anonymous, maxJsonBytes), 6s, 5s);
    if (response.statusCode != 200)
        co_return std::nullopt;
    const Json file = json::parse(response.body, "app-version");
    // A fractional build is cut towards zero, so 12.9 counts as 12 and is not offered to a running
    // build 12.
    const qint64 build = json::requiredTruncated(json::object(file, "app-version"), "build");
    // This returns before the address and digest are read, so a fault in those fields matters only
    // when the build is newer.
    if (runningBuild >= build)
        co_return std::nullopt;
    // The site itself is the download address unless "urls" names a text for Windows. A "urls"
    // that is neither null nor an object still fails the read.
    QString download = m_endpoints.site();
    if (const auto urls = file.find("urls"); urls != file.end() && !urls->is_null()) {
        const auto windows = json::object(*urls, "urls").find("windows");
        if (windows != urls->end() && windows->is_string())
            download = QString::fromStdString(windows->get<std::string>());
    }
    // The domain that just answered is the current one.
    const QUrl moved = m_endpoints.onDomain(QUrl(download, QUrl::StrictMode), m_endpoints.domain());
    // The installer runs elevated: never fetch it over plain HTTP.
    if (!moved.isValid() || moved.scheme() != QStringLiteral("https"))
        json::malformed("urls");
    // Fully encoded: the decoded form turns "%20" into a space, which a
    // strict reading of the address refuses.
    co_return AppUpdate {
        build, json::textOr(file, "version", QString()), moved.toString(QUrl::FullyEncoded), windowsSha256(file)
    };
}

} // namespace corvane
