#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QPair>
#include <QTcpServer>

namespace corvane::test {

using RawHeaders = QList<QPair<QByteArray, QByteArray>>;

// One request as it arrived, byte for byte where it matters.
struct RawHttpRequest {
    QByteArray method;
    // As on the request line: "/path?query", or "http://host/path" when
    // the server is used as a proxy.
    QByteArray target;
    RawHeaders headers; // in the order sent
    QByteArray body;

    // The first header of that name, without case; empty if none.
    QByteArray header(const QByteArray &name) const;
    // The target's path, without query and without scheme and host.
    QByteArray path() const;
};

// What the server does with a request.
struct RawHttpReply {
    enum class Mode {
        answer, // status, headers, Content-Length, body; the connection stays open
        untilClose, // no Content-Length: the body ends when the server closes
        closeMidBody, // announces the whole body, sends half of it, closes
        neverAnswer, // reads the request and stays silent
        reset, // reads the request and resets the connection, as a filtering middlebox does
    };
    int status = 200;
    RawHeaders headers;
    QByteArray body;
    Mode mode = Mode::answer;
};

// A tiny HTTP/1.1 responder on 127.0.0.1 for byte-exact faults that a real
// server library would not produce. Replies are scripted per path (any
// method, query ignored); an unscripted path gets 404. It doubles as an HTTP
// proxy, since it records the absolute target a proxy receives.
class RawHttpServer : public QObject {
public:
    RawHttpServer();

    quint16 port() const { return m_server.serverPort(); }
    // "127.0.0.1:<port>"
    QString endpoint() const;

    void script(const QByteArray &path, RawHttpReply reply) { m_replies.insert(path, std::move(reply)); }

    QList<RawHttpRequest> requests;

private:
    void accept();
    void serve(QTcpSocket *socket);
    // False when the connection is over.
    bool respond(QTcpSocket *socket, const RawHttpRequest &request);

    QTcpServer m_server;
    QHash<QByteArray, RawHttpReply> m_replies;
    QHash<QTcpSocket *, QByteArray> m_buffers;
};

} // namespace corvane::test
