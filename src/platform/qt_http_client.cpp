#include "platform/qt_http_client.h"

#include <QCoro/QCoroSignal>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QPointer>
#include <QRegularExpression>

namespace corvane {

namespace {

constexpr int maxRedirects = 5;

bool carriesBody(const QByteArray &method)
{
    return method == "POST" || method == "PUT" || method == "PATCH";
}

bool isRedirect(int status)
{
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

bool isUsable(const QUrl &url)
{
    return url.isValid() && !url.host().isEmpty()
        && (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https"));
}

// Qt turns an answered error status into a reply error of whichever group
// it sorts the status into: 404 is a content error, 500 a server one, but 400
// and 418 are "protocol" errors and 407 a "proxy" one. Those are answers, not
// failures. The errors of the connection itself stay failures even with a
// status at hand: a reply cut off mid-body still carries its 200.
bool isAnsweredStatus(QNetworkReply::NetworkError error, bool hasStatus)
{
    if (!hasStatus)
        return false;
    switch (error) {
    case QNetworkReply::ProtocolInvalidOperationError:
    case QNetworkReply::ProxyAuthenticationRequiredError:
        return true;
    case QNetworkReply::ContentReSendError:
        return false;
    default:
        return (error >= QNetworkReply::ContentAccessDenied && error <= QNetworkReply::UnknownContentError)
            || (error >= QNetworkReply::InternalServerError && error <= QNetworkReply::UnknownServerError);
    }
}

HttpError::Kind kindOf(QNetworkReply::NetworkError error, bool answerStarted)
{
    switch (error) {
    case QNetworkReply::RemoteHostClosedError:
        return answerStarted ? HttpError::Kind::client : HttpError::Kind::connection;
    case QNetworkReply::TimeoutError:
        return HttpError::Kind::timeout;
    case QNetworkReply::SslHandshakeFailedError:
        return HttpError::Kind::tls;
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::UnknownNetworkError:
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyConnectionClosedError:
    case QNetworkReply::ProxyNotFoundError:
    case QNetworkReply::ProxyTimeoutError:
    case QNetworkReply::ProxyAuthenticationRequiredError:
    case QNetworkReply::UnknownProxyError:
        return HttpError::Kind::connection;
    case QNetworkReply::ProtocolUnknownError:
    case QNetworkReply::ProtocolInvalidOperationError:
    case QNetworkReply::ProtocolFailure:
    case QNetworkReply::TooManyRedirectsError:
    case QNetworkReply::InsecureRedirectError:
    case QNetworkReply::ContentReSendError:
        return HttpError::Kind::protocol;
    default:
        return answerStarted ? HttpError::Kind::protocol : HttpError::Kind::other;
    }
}

// "host:port", "[v6]:port".
std::optional<QNetworkProxy> proxyFrom(const QString &text)
{
    static const QRegularExpression pattern(QStringLiteral("^(\\[[0-9A-Fa-f:.]+\\]|[^:\\[\\]\\s]+):([0-9]{1,5})$"));
    const auto match = pattern.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    auto host = match.captured(1);
    if (host.startsWith(QLatin1Char('[')))
        host = host.mid(1, host.size() - 2);
    const auto port = match.captured(2).toInt();
    if (port < 1 || port > 65535)
        return std::nullopt;
    return QNetworkProxy(QNetworkProxy::HttpProxy, host, quint16(port));
}

// The length the answer declares for its body as it will be read. A
// compressed answer declares its compressed length, which says nothing of
// the decoded bytes.
std::optional<qint64> declaredLength(const QNetworkReply &reply)
{
    const QVariant length = reply.header(QNetworkRequest::ContentLengthHeader);
    if (!length.isValid() || reply.hasRawHeader("Content-Encoding"))
        return std::nullopt;
    return length.toLongLong();
}

// What the signal handlers of one reply found out while it ran, and where
// its body goes: kept whole, or handed to a sink piece by piece once the
// final answer's head has arrived.
struct Transfer {
    explicit Transfer(HttpSink *sink)
        : sink(sink)
    {
    }

    // The head of the answer is known. A redirect's body is no business of
    // the sink: the answer it leads to is.
    void headArrived(QNetworkReply &reply)
    {
        const QVariant status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute);
        if (!sink || streaming || declined || tooLarge || !status.isValid() || isRedirect(status.toInt()))
            return;
        try {
            streaming = sink->begin(status.toInt(), declaredLength(reply));
            declined = !streaming;
        } catch (...) {
            sinkFailure = std::current_exception();
        }
        if (declined || sinkFailure)
            reply.abort();
    }

    void take(QNetworkReply &reply, const QByteArray &chunk, qint64 maxBody)
    {
        if (chunk.isEmpty() || tooLarge || declined || sinkFailure)
            return;
        received += chunk.size();
        if (received > maxBody) {
            tooLarge = true;
            reply.abort();
            return;
        }
        if (!streaming) {
            body += chunk;
            return;
        }
        try {
            sink->write(chunk);
        } catch (...) {
            sinkFailure = std::current_exception();
            reply.abort();
        }
    }

    HttpSink *sink;
    QByteArray body;
    qint64 received = 0;
    bool streaming = false;
    bool declined = false;
    std::exception_ptr sinkFailure;
    bool timedOut = false;
    bool tooLarge = false;
};

// The length the answer promised when fewer bytes arrived. A connection
// reset mid-body is not always reported as an error, and a truncated answer
// must never pass for a whole one. The answers that never carry a body
// promise nothing.
std::optional<qint64> cutShort(const QNetworkReply &reply, qint64 received, const QByteArray &method)
{
    const int status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const std::optional<qint64> promised = declaredLength(reply);
    if (method == "HEAD" || status == 204 || status == 304 || !promised)
        return std::nullopt;
    return received < *promised ? promised : std::nullopt;
}

void deleteLater(QNetworkReply *reply)
{
    // Queued signals of the reply may still be on their way.
    reply->deleteLater();
}

// The request as it goes on the wire: overridden hosts become their
// loopback endpoint over plain HTTP, keeping the name in the Host header.
QNetworkRequest wireRequest(const HttpRequest &request, const ServiceConfig &config)
{
    QUrl target = request.url;
    QByteArray hostHeader;
    if (const auto endpoint = config.overrideFor(request.url.host())) {
        hostHeader = request.url.host(QUrl::FullyEncoded).toUtf8();
        if (request.url.port() != -1)
            hostHeader += ':' + QByteArray::number(request.url.port());
        target.setScheme(QStringLiteral("http"));
        target.setUserInfo({});
        target.setHost(endpoint->address);
        target.setPort(endpoint->port);
    }
    target.setFragment({});
    QNetworkRequest wire(target);
    wire.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    wire.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    wire.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    if (!hostHeader.isEmpty())
        wire.setRawHeader("Host", hostHeader);
    for (const auto &[name, value] : request.headers)
        wire.setRawHeader(name, value);
    return wire;
}

// The next request of a redirect chain, or empty when `response` does not
// redirect. Throws for a redirect that must not be followed.
std::optional<HttpRequest> redirectOf(const HttpRequest &request, const HttpResponse &response, int hops)
{
    if (!isRedirect(response.statusCode) || (request.method != "GET" && request.method != "HEAD"))
        return std::nullopt;
    if (hops >= maxRedirects)
        throw HttpError(HttpError::Kind::protocol, QStringLiteral("too many redirects"));
    const auto next = request.url.resolved(QUrl::fromEncoded(response.header("Location")));
    if (!isUsable(next))
        throw HttpError(HttpError::Kind::protocol, QStringLiteral("redirect to an unusable address"));
    if (request.url.scheme() == QLatin1String("https") && next.scheme() == QLatin1String("http"))
        throw HttpError(HttpError::Kind::protocol, QStringLiteral("redirect from https to plain http refused"));
    auto followed = request;
    followed.url = next;
    if (next.host().compare(request.url.host(), Qt::CaseInsensitive) != 0)
        followed.headers.removeIf([](const auto &header) {
            return header.first.compare("Authorization", Qt::CaseInsensitive) == 0
                || header.first.compare("Cookie", Qt::CaseInsensitive) == 0;
        });
    return followed;
}

} // namespace

QtHttpClient::QtHttpClient(Clock &clock, const ServiceConfig &config)
    : m_clock(clock)
    , m_config(config)
{
    m_direct.setProxy(QNetworkProxy::NoProxy);
}

QtHttpClient::~QtHttpClient() = default;

QList<QNetworkAccessManager *> QtHttpClient::managers() const
{
    QList<QNetworkAccessManager *> all { const_cast<QNetworkAccessManager *>(&m_direct) };
    for (const auto &[proxy, manager] : m_proxied)
        all << manager.get();
    return all;
}

void QtHttpClient::shutdown()
{
    m_closing = true;
    for (auto *manager : managers()) {
        for (auto *reply : manager->findChildren<QNetworkReply *>()) {
            if (!reply->isFinished())
                reply->abort();
        }
    }
}

bool QtHttpClient::idle() const
{
    for (const auto *manager : managers()) {
        if (!manager->findChildren<QNetworkReply *>().isEmpty())
            return false;
    }
    return true;
}

QCoro::Task<HttpResponse> QtHttpClient::send(HttpRequest request)
{
    return perform(std::move(request), nullptr);
}

QCoro::Task<HttpResponse> QtHttpClient::download(HttpRequest request, HttpSink &sink)
{
    return perform(std::move(request), &sink);
}

QCoro::Task<HttpResponse> QtHttpClient::perform(HttpRequest request, HttpSink *sink)
{
    if (m_closing)
        throw HttpError(HttpError::Kind::other, QStringLiteral("the application is closing"));
    const qint64 deadline = m_clock.now() + request.timeout.count();
    for (int hops = 0;; ++hops) {
        auto response = co_await exchange(request, deadline, sink);
        auto next = redirectOf(request, response, hops);
        if (!next)
            co_return response;
        request = std::move(*next);
    }
}

QNetworkAccessManager &QtHttpClient::managerFor(const std::optional<QString> &proxy)
{
    if (!proxy)
        return m_direct;
    auto &manager = m_proxied[*proxy];
    if (!manager) {
        const auto parsed = proxyFrom(*proxy);
        if (!parsed) {
            m_proxied.erase(*proxy);
            throw HttpError(HttpError::Kind::other, QStringLiteral("unusable proxy \"%1\"").arg(*proxy));
        }
        manager = std::make_unique<QNetworkAccessManager>();
        manager->setProxy(*parsed);
    }
    return *manager;
}

QCoro::Task<HttpResponse> QtHttpClient::exchange(HttpRequest request, qint64 deadline, HttpSink *sink)
{
    if (!isUsable(request.url))
        throw HttpError(HttpError::Kind::other, QStringLiteral("unusable address \"%1\"").arg(request.url.toString()));
    const qint64 remaining = deadline - m_clock.now();
    if (remaining <= 0)
        throw HttpError(HttpError::Kind::timeout, QStringLiteral("time limit reached"));

    auto &manager = managerFor(request.proxy);
    const auto wire = wireRequest(request, m_config);
    QNetworkReply *sent = nullptr;
    if (request.method == "GET")
        sent = manager.get(wire);
    else if (request.method == "HEAD")
        sent = manager.head(wire);
    else if (carriesBody(request.method))
        sent = manager.sendCustomRequest(wire, request.method, request.body);
    else
        sent = manager.sendCustomRequest(wire, request.method);
    const std::unique_ptr<QNetworkReply, void (*)(QNetworkReply *)> reply(sent, deleteLater);

    auto transfer = std::make_shared<Transfer>(sink);
    const qint64 maxBody = request.maxBodyBytes;
    const bool head = request.method == "HEAD";
    QObject::connect(sent, &QNetworkReply::metaDataChanged, sent, [sent, transfer, maxBody, head] {
        if (head)
            return;
        const auto length = sent->header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid() && length.toLongLong() > maxBody) {
            transfer->tooLarge = true;
            sent->abort();
            return;
        }
        transfer->headArrived(*sent);
    });
    QObject::connect(sent, &QNetworkReply::readyRead, sent,
        [sent, transfer, maxBody] { transfer->take(*sent, sent->readAll(), maxBody); });
    Clock &clock = m_clock;
    const auto limitTimer = clock.schedule(Millis(remaining), Millis { 0 }, [transfer, guard = QPointer(sent)] {
        if (guard && !guard->isFinished()) {
            // Qt reports an abort like any cancel; only this flag tells.
            transfer->timedOut = true;
            guard->abort();
        }
    });
    if (!reply->isFinished())
        co_await qCoro(sent, &QNetworkReply::finished);
    clock.unschedule(limitTimer);

    if (transfer->sinkFailure)
        std::rethrow_exception(transfer->sinkFailure);
    const auto status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    HttpResponse response;
    response.statusCode = status.toInt();
    response.headers = reply->rawHeaderPairs();
    if (transfer->timedOut && !transfer->declined)
        throw HttpError(
            HttpError::Kind::timeout, QStringLiteral("no complete answer within %1 ms").arg(request.timeout.count()));
    // An answer that finished in one go may never have announced its head.
    if (!head && !transfer->timedOut)
        transfer->headArrived(*reply);
    if (transfer->sinkFailure)
        std::rethrow_exception(transfer->sinkFailure);
    if (transfer->declined)
        co_return response;
    // An aborted reply is closed: there is nothing left to read.
    if (!transfer->tooLarge)
        transfer->take(*reply, reply->readAll(), maxBody);
    if (transfer->sinkFailure)
        std::rethrow_exception(transfer->sinkFailure);
    if (transfer->tooLarge)
        throw HttpError(HttpError::Kind::protocol, QStringLiteral("answer larger than %1 bytes").arg(maxBody));
    const auto error = reply->error();
    if (error != QNetworkReply::NoError && !isAnsweredStatus(error, status.isValid()))
        throw HttpError(kindOf(error, status.isValid()), reply->errorString());
    if (const std::optional<qint64> promised = cutShort(*reply, transfer->received, request.method))
        throw HttpError(kindOf(QNetworkReply::RemoteHostClosedError, true),
            QStringLiteral("answer cut short: %1 of %2 bytes").arg(transfer->received).arg(*promised));
    response.body = std::move(transfer->body);
    co_return response;
}

} // namespace corvane
