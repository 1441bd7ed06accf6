#include "fake_http_client.h"

namespace corvane {

QString FakeHttpClient::keyOf(const QByteArray &method, const QUrl &url)
{
    return QString::fromLatin1(method) + QLatin1Char(' ') + url.host() + url.path();
}

void FakeHttpClient::answer(const QByteArray &method, const QString &url, int status, const QByteArray &body,
    const HttpHeaders &headers, Millis delay)
{
    m_routes.insert(keyOf(method, QUrl(url)), Route { HttpResponse { status, headers, body }, {}, delay });
}

void FakeHttpClient::fail(const QByteArray &method, const QString &url, HttpError::Kind kind, Millis delay)
{
    m_routes.insert(keyOf(method, QUrl(url)), Route { std::nullopt, kind, delay });
}

void FakeHttpClient::neverAnswer(const QByteArray &method, const QString &url)
{
    m_routes.insert(keyOf(method, QUrl(url)), Route { std::nullopt, {}, std::nullopt });
}

QStringList FakeHttpClient::hostsAsked() const
{
    QStringList hosts;
    for (const Recorded &r : requests)
        hosts << r.url.host();
    return hosts;
}

QCoro::Task<HttpResponse> FakeHttpClient::send(HttpRequest request)
{
    requests.append(Recorded { request.method, request.url, request.headers, request.body, request.timeout,
        request.maxBodyBytes, m_clock.now() });
    if (!request.url.isValid())
        throw HttpError(HttpError::Kind::other, QStringLiteral("unusable address"));
    const auto found = m_routes.constFind(keyOf(request.method, request.url));
    if (found == m_routes.cend())
        throw HttpError(HttpError::Kind::connection, QStringLiteral("host not found: ") + request.url.host());
    const Route route = *found;
    if (!route.delay || *route.delay >= request.timeout) {
        co_await m_clock.sleep(request.timeout);
        throw HttpError(HttpError::Kind::timeout, QStringLiteral("timed out: ") + request.url.toString());
    }
    if (route.delay->count() > 0)
        co_await m_clock.sleep(*route.delay);
    if (!route.response)
        throw HttpError(route.failure, QStringLiteral("failed: ") + request.url.toString());
    if (route.response->body.size() > request.maxBodyBytes)
        throw HttpError(HttpError::Kind::protocol, QStringLiteral("answer too large"));
    co_return *route.response;
}

} // namespace corvane
