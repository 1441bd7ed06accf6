/*
 * Answers HTTP requests from a table the test fills, with its waits on the given clock. send() and
 * download() both go through arrive(), which records the request, finds its route and waits out
 * the delay or throws, so they only ever handle a route that has a response. Registering the same
 * method, host and path again replaces the earlier route, and a route stays in place after use.
 */
#include "fake_http_client.h"

namespace corvane {

QString FakeHttpClient::keyOf(const QByteArray &method, const QUrl &url)
{
    // The scheme and port are dropped along with the query, so two addresses that differ only in
    // those share a route.
    return QString::fromLatin1(method) + QLatin1Char(' ') + url.host() + url.path();
}

void FakeHttpClient::answer(const QByteArray &method, const QString &url, int status, const QByteArray &body,
    const HttpHeaders &headers, Millis delay)
{
    m_routes.insert(keyOf(method, QUrl(url)),
        Route { HttpResponse { status, headers, body }, {}, delay, { body }, qint64(body.size()), 0ms });
}

void FakeHttpClient::fail(const QByteArray &method, const QString &url, HttpError::Kind kind, Millis delay)
{
    m_routes.insert(keyOf(method, QUrl(url)), Route { std::nullopt, kind, delay, {}, {}, 0ms });
}

void FakeHttpClient::neverAnswer(const QByteArray &method, const QString &url)
{
    m_routes.insert(keyOf(method, QUrl(url)), Route { std::nullopt, {}, std::nullopt, {}, {}, 0ms });
}

void FakeHttpClient::stream(const QByteArray &method, const QString &url, int status,
    const QList<QByteArray> &chunks, std::optional<qint64> contentLength, Millis gap)
{
    HttpHeaders headers;
    if (contentLength)
        headers.append({ "Content-Length", QByteArray::number(*contentLength) });
    // The joined chunks are what send() returns; only download() looks at the pieces and the gap.
    m_routes.insert(keyOf(method, QUrl(url)),
        Route { HttpResponse { status, headers, chunks.join() }, {}, 0ms, chunks, contentLength, gap });
}

QStringList FakeHttpClient::hostsAsked() const
{
    QStringList hosts;
    for (const Recorded &r : requests)
        hosts << r.url.host();
    return hosts;
}

QCoro::Task<FakeHttpClient::Route> FakeHttpClient::arrive(const HttpRequest &request)
{
    requests.append(Recorded { request.method, request.url, request.headers, request.body, request.timeout,
        request.maxBodyBytes, m_clock.now() });
    if (!request.url.isValid())
        throw HttpError(HttpError::Kind::other, QStringLiteral("unusable address"));
    const auto found = m_routes.constFind(keyOf(request.method, request.url));
    if (found == m_routes.cend())
        throw HttpError(HttpError::Kind::connection, QStringLiteral("host not found: ") + request.url.host());
    // A copy, because the test may register routes during the waits below and an insert can
    // invalidate the iterator.
    const Route route = *found;
    // A delay equal to the limit already counts as a timeout, and this comes before the failure
    // check: a route failing after 5 s under a 3 s limit reports a timeout at 3 s, not its own
    // failure kind.
    if (!route.delay || *route.delay >= request.timeout) {
        co_await m_clock.sleep(request.timeout);
        throw HttpError(HttpError::Kind::timeout, QStringLiteral("timed out: ") + request.url.toString());
    }
    if (route.delay->count() > 0)
        co_await m_clock.sleep(*route.delay);
    if (!route.response)
        throw HttpError(route.failure, QStringLiteral("failed: ") + request.url.toString());
    co_return route;
}

QCoro::Task<HttpResponse> FakeHttpClient::send(HttpRequest request)
{
    const Route route = co_await arrive(request);
    if (route.response->body.size() > request.maxBodyBytes)
        throw HttpError(HttpError::Kind::protocol, QStringLiteral("answer too large"));
    co_return *route.response;
}

QCoro::Task<HttpResponse> FakeHttpClient::download(HttpRequest request, HttpSink &sink)
{
    const Route route = co_await arrive(request);
    // The body goes to the sink alone; the returned head leaves it empty.
    HttpResponse head { route.response->statusCode, route.response->headers, {} };
    if (!sink.begin(head.statusCode, route.contentLength))
        co_return head;
    qint64 received = 0;
    for (const QByteArray &chunk : route.chunks) {
        if (route.gap.count() > 0)
            co_await m_clock.sleep(route.gap);
        received += chunk.size();
        // Checked before the write, so with a limit of 10 and pieces of 6 and 6 bytes the sink
        // gets the first only.
        if (received > request.maxBodyBytes)
            throw HttpError(HttpError::Kind::protocol, QStringLiteral("answer too large"));
        sink.write(chunk);
    }
    if (route.contentLength && received < *route.contentLength)
        throw HttpError(HttpError::Kind::client, QStringLiteral("answer cut short: ") + request.url.toString());
    co_return head;
}

} // namespace corvane
