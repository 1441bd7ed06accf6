#pragma once

#include "platform/clock.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QList>
#include <QPair>
#include <QString>
#include <QUrl>

#include <optional>
#include <stdexcept>

namespace corvane {

using HttpHeaders = QList<QPair<QByteArray, QByteArray>>;

struct HttpRequest {
    QByteArray method = "GET";
    QUrl url;
    // Sent in this order.
    HttpHeaders headers;
    // Sent only for methods that carry a body.
    QByteArray body;
    // "host:port" of an HTTP proxy; the proxy then resolves host names.
    std::optional<QString> proxy;
    // Whole-request limit: connect, send and the complete answer.
    Millis timeout = 30s;
    // Answers larger than this fail as a protocol failure instead of
    // filling memory.
    qint64 maxBodyBytes = 32 * 1024 * 1024;
};

struct HttpResponse {
    int statusCode = 0;
    HttpHeaders headers;
    QByteArray body;

    // The first header of that name, compared without case; empty if none.
    QByteArray header(const QByteArray &name) const;
};

// Transport failures, by kind; callers decide what the user reads.
class HttpError : public std::runtime_error {
public:
    enum class Kind {
        timeout, // the limit passed first
        connection, // name resolution, refused or reset connection
        client, // the connection closed before the answer was complete
        tls, // handshake or certificate
        protocol, // malformed or oversized answer
        other, // e.g. an unusable URL
    };
    HttpError(Kind kind, const QString &description)
        : std::runtime_error(description.toStdString())
        , m_kind(kind)
        , m_description(description)
    {
    }
    Kind kind() const { return m_kind; }
    QString description() const { return m_description; }

private:
    Kind m_kind;
    QString m_description;
};

// Takes a streamed answer piece by piece, so that a large body never has to
// fit in memory.
class HttpSink {
public:
    virtual ~HttpSink() = default;

    // The final answer's status and headers have arrived; `contentLength`
    // is what it declares, empty when it declares none. Answering false
    // takes no body: the exchange ends with this status.
    virtual bool begin(int statusCode, std::optional<qint64> contentLength) = 0;
    // The next piece of the body, in order. A throw ends the exchange and
    // reaches the caller of download().
    virtual void write(const QByteArray &chunk) = 0;
};

// One HTTP exchange at a time per call; any number of calls may overlap.
// A request that outlives its timeout is aborted and fails with
// HttpError::Kind::timeout; its late bytes are never seen.
class HttpClient {
public:
    virtual ~HttpClient() = default;

    // Answers every status code as a response; fails only with HttpError.
    virtual QCoro::Task<HttpResponse> send(HttpRequest request) = 0;
    // Like send(), but the body goes to `sink` as it arrives and the
    // response carries none; redirects are followed as send() follows them
    // and reach the sink only as the answer they lead to. A body cut short
    // of its declared length fails with HttpError::Kind::client after the
    // sink has had every byte that did arrive.
    virtual QCoro::Task<HttpResponse> download(HttpRequest request, HttpSink &sink) = 0;
};

} // namespace corvane
