#pragma once

#include "platform/http_client.h"

#include <QHash>
#include <QList>

namespace corvane {

// Answers requests from a route table, keyed by method, host and path (the
// query is not part of the key). A route answers with a response, fails
// with a transport failure, or stays silent; delays and the request's own
// limit run in the virtual time of the given clock. A request with no route
// fails as an unreachable host. Every request is recorded.
class FakeHttpClient final : public HttpClient {
public:
    struct Recorded {
        QByteArray method;
        QUrl url;
        HttpHeaders headers;
        QByteArray body;
        Millis timeout;
        qint64 maxBodyBytes;
        // Clock::now() when the request was sent.
        qint64 sentAt;
    };

    explicit FakeHttpClient(Clock &clock)
        : m_clock(clock)
    {
    }

    // `url` names host and path, e.g. "https://api.corvane.test/me".
    void answer(const QByteArray &method, const QString &url, int status, const QByteArray &body,
        const HttpHeaders &headers = {}, Millis delay = 0ms);
    void fail(const QByteArray &method, const QString &url, HttpError::Kind kind, Millis delay = 0ms);
    // The request runs into its own limit and fails as a timeout.
    void neverAnswer(const QByteArray &method, const QString &url);
    // A body that arrives in these pieces, `gap` of virtual time apart,
    // declaring `contentLength` (none when empty). Pieces adding up to less
    // than the declared length are a connection closed mid-body.
    void stream(const QByteArray &method, const QString &url, int status, const QList<QByteArray> &chunks,
        std::optional<qint64> contentLength, Millis gap = 0ms);

    QCoro::Task<HttpResponse> send(HttpRequest request) override;
    // Routes answered with answer() arrive as one piece declaring their size.
    QCoro::Task<HttpResponse> download(HttpRequest request, HttpSink &sink) override;

    // The hosts of the recorded requests, in order.
    QStringList hostsAsked() const;

    QList<Recorded> requests;

private:
    struct Route {
        std::optional<HttpResponse> response;
        HttpError::Kind failure = HttpError::Kind::connection;
        // Empty: never answers.
        std::optional<Millis> delay;
        // For downloads: the body's pieces and what the head declares.
        QList<QByteArray> chunks;
        std::optional<qint64> contentLength;
        Millis gap { 0 };
    };
    // Records the request and waits out the route's delay; empty when the
    // request must fail as the route says (thrown).
    QCoro::Task<Route> arrive(const HttpRequest &request);
    static QString keyOf(const QByteArray &method, const QUrl &url);

    Clock &m_clock;
    QHash<QString, Route> m_routes;
};

} // namespace corvane
