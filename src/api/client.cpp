/*
 * Builds, sends and reads one call to the service. request() gives Endpoints two callables, one
 * that makes the address for a domain and one that sends a single attempt within a time limit. The
 * response then passes through answerOf(), which yields a JSON object or throws, so list() and the
 * operations built on request() never deal with raw bytes. Token and device identity are read from
 * the stores for each attempt, so a new sign-in needs no refresh here.
 */
#include "api/client.h"

#include "api/api_exception.h"
#include "api/json_fields.h"
#include "common/failure.h"
#include "common/settings_keys.h"
#include "platform/secret_store.h"
#include "platform/settings_store.h"
#include "platform/system_info.h"

namespace corvane {

namespace {

constexpr int deviceIdDigits = 16;
constexpr qsizetype osVersionLimit = 80;

// The service's address for one domain; an address that cannot be built
// ends the request instead of trying other domains.
QUrl serviceUri(const QString &text)
{
    QUrl uri(text, QUrl::StrictMode);
    if (!uri.isValid())
        throw HttpError(HttpError::Kind::other, QStringLiteral("unusable address: ") + text);
    return uri;
}

// Timeouts and failed connections become a sentence for the user. Any other kind, such as the
// unusable address from serviceUri(), goes on as the HttpError it was.
[[noreturn]] void throwForUser(const HttpError &error)
{
    switch (error.kind()) {
    case HttpError::Kind::timeout:
        throw Failure(QStringLiteral("Сервер долго не отвечает — проверьте интернет"));
    case HttpError::Kind::connection:
    case HttpError::Kind::client:
        throw Failure(QStringLiteral("Нет связи с сервером — проверьте интернет"));
    default:
        throw error;
    }
}

// A text under "detail" is shown as it is, and any other JSON value there as JSON text. With no
// detail, or a null one, the status is all there is to tell: 500 gives "Ошибка сервера (500)".
QString detailOf(const Json &answer, int statusCode)
{
    if (answer.is_object()) {
        const auto detail = answer.find("detail");
        if (detail != answer.end() && !detail->is_null())
            return detail->is_string() ? QString::fromStdString(detail->get<std::string>()) : jsonText(*detail);
    }
    return QStringLiteral("Ошибка сервера (%1)").arg(statusCode);
}

Json answerOf(const HttpResponse &response)
{
    // Parsed before the status is looked at: a proxy's HTML page counts as "temporarily
    // unavailable" even when it comes with status 200.
    auto decoded = parseJsonText(response.body);
    if (!decoded)
        throw ApiException(response.statusCode, QStringLiteral("Сервер временно недоступен — попробуйте через минуту"));
    if (response.statusCode >= 400)
        throw ApiException(response.statusCode, detailOf(*decoded, response.statusCode));
    if (decoded->is_object())
        return std::move(*decoded);
    // Wrapped so that callers can look up keys without checking the type first: [1,2] becomes
    // {"result":[1,2]}.
    Json wrapped = Json::object();
    wrapped["result"] = std::move(*decoded);
    return wrapped;
}

} // namespace

ApiClient::ApiClient(SettingsStore &settings, SecretStore &secrets, Endpoints &endpoints, HttpClient &http,
    SystemInfo &system, Clock &clock)
    : m_settings(settings)
    , m_secrets(secrets)
    , m_endpoints(endpoints)
    , m_http(http)
    , m_system(system)
    , m_clock(clock)
{
}

ApiClient::~ApiClient() = default;

std::optional<QString> ApiClient::token() const
{
    return m_secrets.value(keys::authToken);
}

QString ApiClient::deviceId()
{
    if (const auto stored = m_settings.string(keys::deviceId))
        return *stored;
    // Read and written without a wait in between, so concurrent first
    // callers all see the one identity.
    QString id;
    // Each draw is written in base 16, so a value from 0 to 15 adds exactly one digit.
    for (int i = 0; i < deviceIdDigits; ++i)
        id += QString::number(m_system.secureRandom(16), 16);
    m_settings.setString(keys::deviceId, id);
    return id;
}

QString ApiClient::osVersion() const
{
    QString printable;
    // The text ends up in a header, where a line break or other control character has no place.
    // Characters are dropped before the cut, so the limit counts only what is sent.
    for (const QChar c : m_system.osVersion()) {
        if (c.unicode() >= 0x20 && c.unicode() <= 0x7E)
            printable += c;
    }
    return printable.left(osVersionLimit);
}

HttpHeaders ApiClient::headers()
{
    HttpHeaders headers { { "Content-Type", "application/json" } };
    // Before sign-in there is no token, and the header is left out rather than sent empty.
    if (const auto stored = token())
        headers.emplaceBack("Authorization", "Bearer " + stored->toUtf8());
    headers.emplaceBack("X-Device-Id", deviceId().toUtf8());
    headers.emplaceBack("X-Device-Name", "Windows");
    headers.emplaceBack("X-App-Platform", "windows");
    if (const QString version = m_system.versionName(); !version.isEmpty())
        headers.emplaceBack("X-App-Version", version.toUtf8());
    headers.emplaceBack("X-Device-Model", osVersion().toUtf8());
    return headers;
}

Endpoints::UriBuilder ApiClient::apiUri(QString path)
{
    return [path](QString domain) { return serviceUri(QStringLiteral("https://api.") + domain + path); };
}

Endpoints::UriBuilder ApiClient::siteUri(QString path)
{
    return [path](QString domain) { return serviceUri(QStringLiteral("https://") + domain + path); };
}

// The lambda runs later and perhaps several times, so it holds its own copies of the arguments. It
// also holds `this`: the client must outlive the request.
Endpoints::Issuer ApiClient::issuer(QByteArray method, QByteArray body, Identity identity, qint64 maxBodyBytes)
{
    return [this, method, body, identity, maxBodyBytes](QUrl uri, Millis limit) {
        HttpRequest request;
        // Copied, not moved, because the next attempt needs the same method and body.
        request.method = method;
        request.url = std::move(uri);
        request.body = body;
        request.timeout = limit;
        request.maxBodyBytes = maxBodyBytes;
        // Built per attempt: a sign-in finishing meanwhile is picked up.
        if (identity == Identity::withHeaders)
            request.headers = headers();
        return m_http.send(std::move(request));
    };
}

QCoro::Task<Json> ApiClient::request(QByteArray method, QString path, std::optional<Json> body)
{
    QByteArray bytes;
    // Anything but GET and DELETE goes out as POST, with "{}" when no body is given. A body passed
    // along with GET or DELETE is not sent.
    if (method != "GET" && method != "DELETE") {
        method = "POST";
        bytes = body ? jsonBytes(*body) : QByteArray("{}");
    }
    HttpResponse response;
    try {
        response = co_await m_endpoints.send(apiUri(path), issuer(method, bytes, Identity::withHeaders, maxJsonBytes));
    } catch (const HttpError &error) {
        // Does not return, so below this point the response is a received one.
        throwForUser(error);
    }
    co_return answerOf(response);
}

QCoro::Task<QList<Json>> ApiClient::list(QString path)
{
    const Json answer = co_await request("GET", path);
    const auto result = answer.find("result");
    // A bare array from the service passes this check, since answerOf() has put it under "result";
    // an object without that key does not.
    if (result == answer.end() || !result->is_array())
        json::malformed("result");
    QList<Json> items;
    for (const Json &item : *result)
        items.append(json::object(item, "result"));
    co_return items;
}

} // namespace corvane
