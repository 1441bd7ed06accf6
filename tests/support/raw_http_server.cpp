/*
 * Answers HTTP requests on loopback with scripted replies, including deliberately broken ones.
 * Each socket's bytes gather in its own buffer until takeRequest() can cut a whole request off the
 * front; serve() then records it and respond() acts on the reply scripted for its path. All of
 * this runs from socket signals, so the test must keep the event loop turning while it waits for
 * an answer.
 */
#include "raw_http_server.h"

#include <QTcpSocket>

#include <sys/socket.h>

#include <optional>

namespace corvane::test {

namespace {

// Parses one complete request from the front of `buffer`, removing it;
// empty while more bytes are needed.
std::optional<RawHttpRequest> takeRequest(QByteArray &buffer)
{
    // The buffer stays untouched until head and body are both complete, so a request arriving in
    // pieces is parsed afresh from its start on each call.
    const auto headEnd = buffer.indexOf("\r\n\r\n");
    if (headEnd < 0)
        return std::nullopt;
    const auto lines = buffer.left(headEnd).split('\n');
    RawHttpRequest request;
    const auto requestLine = lines.first().trimmed().split(' ');
    // value() gives an empty array for a part the request line lacks, where indexing would be out
    // of range.
    request.method = requestLine.value(0);
    request.target = requestLine.value(1);
    // Without a Content-Length header the body counts as empty, and the bytes after the head are
    // taken as the next request.
    qsizetype length = 0;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const auto line = lines[i].trimmed();
        const auto colon = line.indexOf(':');
        request.headers.append({ line.left(colon).trimmed(), line.mid(colon + 1).trimmed() });
        if (request.headers.last().first.compare("Content-Length", Qt::CaseInsensitive) == 0)
            length = request.headers.last().second.toLongLong();
    }
    const auto bodyStart = headEnd + 4;
    if (buffer.size() < bodyStart + length)
        return std::nullopt;
    request.body = buffer.mid(bodyStart, length);
    // Leaves whatever follows for the next round. With the blank line found at 50 and a length of
    // 10, the body starts at 54 and 64 bytes go.
    buffer.remove(0, bodyStart + length);
    return request;
}

// The length announced is that of the whole body even for closeMidBody, which is what makes its
// early close a fault the client can notice.
QByteArray head(const RawHttpReply &reply)
{
    QByteArray bytes = "HTTP/1.1 " + QByteArray::number(reply.status) + " Status\r\n";
    for (const auto &[name, value] : reply.headers)
        bytes += name + ": " + value + "\r\n";
    if (reply.mode == RawHttpReply::Mode::untilClose)
        bytes += "Connection: close\r\n";
    else
        bytes += "Content-Length: " + QByteArray::number(reply.body.size()) + "\r\n";
    return bytes + "\r\n";
}

} // namespace

QByteArray RawHttpRequest::header(const QByteArray &name) const
{
    for (const auto &[key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return {};
}

QByteArray RawHttpRequest::path() const
{
    auto rest = target;
    if (const auto scheme = rest.indexOf("://"); scheme >= 0) {
        const auto slash = rest.indexOf('/', scheme + 3);
        rest = slash < 0 ? QByteArray("/") : rest.mid(slash);
    }
    return rest.left(rest.indexOf('?') < 0 ? rest.size() : rest.indexOf('?'));
}

RawHttpServer::RawHttpServer()
{
    // Port 0 lets the system pick a free port, so port() and endpoint() have their value once the
    // constructor is done.
    m_server.listen(QHostAddress::LocalHost, 0);
    connect(&m_server, &QTcpServer::newConnection, this, &RawHttpServer::accept);
}

QString RawHttpServer::endpoint() const
{
    return QStringLiteral("127.0.0.1:%1").arg(port());
}

void RawHttpServer::accept()
{
    // One signal can stand for several waiting connections, so the queue is emptied each time.
    while (auto *socket = m_server.nextPendingConnection()) {
        socket->setParent(this);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { serve(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            m_buffers.remove(socket);
            socket->deleteLater();
        });
    }
}

void RawHttpServer::serve(QTcpSocket *socket)
{
    auto &buffer = m_buffers[socket];
    buffer += socket->readAll();
    // A TLS hello or other noise: answered as plain HTTP servers do.
    if (!buffer.isEmpty() && (buffer.front() < 'A' || buffer.front() > 'Z')) {
        socket->write("HTTP/1.1 400 Bad Request\r\nConnection: close\r\n\r\n");
        socket->disconnectFromHost();
        return;
    }
    while (auto request = takeRequest(buffer)) {
        requests << *request;
        // Once respond() answers false, the socket's entry in m_buffers may be gone and `buffer`
        // with it, so the loop must not touch it again.
        if (!respond(socket, *request))
            return;
    }
}

bool RawHttpServer::respond(QTcpSocket *socket, const RawHttpRequest &request)
{
    // The last `{}` is the enum's zero value, Mode::answer, so an unscripted path gets a complete
    // 404 and keeps its connection.
    const auto reply = m_replies.value(request.path(), RawHttpReply { 404, {}, "no such path", {} });
    switch (reply.mode) {
    case RawHttpReply::Mode::neverAnswer:
        return true;
    case RawHttpReply::Mode::reset: {
        // Zero linger turns the close into a reset.
        const linger immediate { 1, 0 };
        ::setsockopt(int(socket->socketDescriptor()), SOL_SOCKET, SO_LINGER, &immediate, sizeof immediate);
        // abort() can emit disconnected, whose handler repeats this cleanup; removing a missing
        // key does nothing, and a repeated deleteLater() still deletes once.
        m_buffers.remove(socket);
        socket->abort();
        socket->deleteLater();
        return false;
    }
    case RawHttpReply::Mode::answer:
        socket->write(head(reply) + reply.body);
        return true;
    case RawHttpReply::Mode::untilClose:
        socket->write(head(reply) + reply.body);
        // Closes only after the bytes waiting to be written have gone out, so the client still
        // receives the body.
        socket->disconnectFromHost();
        return false;
    case RawHttpReply::Mode::closeMidBody:
        // Integer division rounds down: of 9 bytes 4 are sent, of a single byte none.
        socket->write(head(reply) + reply.body.left(reply.body.size() / 2));
        socket->disconnectFromHost();
        return false;
    }
    return false;
}

} // namespace corvane::test
