#pragma once

#include <QFile>
#include <QSocketNotifier>
#include <QSslCertificate>
#include <QSslKey>
#include <QSslSocket>
#include <QTcpServer>

#include <sys/socket.h>

#include <memory>
#include <vector>

namespace corvane::test {

// The server name a TLS ClientHello asks for; empty when it sends none or the
// bytes are not a complete ClientHello.
inline QString serverNameIn(const QByteArray &hello)
{
    const auto *p = reinterpret_cast<const uchar *>(hello.constData());
    const qsizetype size = hello.size();
    qsizetype at = 0;
    const auto need = [&](qsizetype n) { return at + n <= size; };
    const auto u16 = [&](qsizetype i) { return (p[i] << 8) | p[i + 1]; };
    // record header (5), handshake header (4), version (2), random (32)
    if (!need(43) || p[0] != 0x16 || p[5] != 0x01)
        return {};
    at = 43;
    if (!need(1))
        return {};
    at += 1 + p[at]; // session id
    if (!need(2))
        return {};
    at += 2 + u16(at); // cipher suites
    if (!need(1))
        return {};
    at += 1 + p[at]; // compression methods
    if (!need(2))
        return {};
    const qsizetype end = at + 2 + u16(at);
    at += 2;
    while (at + 4 <= std::min(end, size)) {
        const int type = u16(at);
        const int length = u16(at + 2);
        at += 4;
        // server_name: list length (2), name type (1), name length (2), name
        if (type == 0 && need(5) && p[at + 2] == 0 && need(5 + u16(at + 3)))
            return QString::fromLatin1(hello.mid(at + 5, u16(at + 3)));
        at += length;
    }
    return {};
}

// A TLS server on loopback presenting the fixture certificate for
// "other-name.test". It records the server name each client asked for, read
// from the ClientHello before the handshake consumes it.
class TlsListener : public QTcpServer {
public:
    TlsListener()
    {
        QFile cert(QStringLiteral(CORVANE_FIXTURES_DIR "/probes/other-name.crt"));
        QFile key(QStringLiteral(CORVANE_FIXTURES_DIR "/probes/other-name.key"));
        cert.open(QIODevice::ReadOnly);
        key.open(QIODevice::ReadOnly);
        m_certificate = QSslCertificate(cert.readAll());
        m_key = QSslKey(key.readAll(), QSsl::Rsa);
        listen(QHostAddress::LocalHost);
    }

    bool ready() const { return !m_certificate.isNull() && !m_key.isNull() && isListening(); }

    QStringList serverNames; // one per ClientHello, in arrival order

protected:
    void incomingConnection(qintptr descriptor) override
    {
        // Wait for the ClientHello, peek at it, then hand the untouched bytes
        // to the TLS socket.
        auto *notifier = new QSocketNotifier(descriptor, QSocketNotifier::Read, this);
        connect(notifier, &QSocketNotifier::activated, this, [this, notifier, descriptor] {
            QByteArray hello(16384, Qt::Uninitialized);
            const auto got = ::recv(int(descriptor), hello.data(), size_t(hello.size()), MSG_PEEK);
            hello.resize(std::max<qsizetype>(0, got));
            notifier->setEnabled(false);
            notifier->deleteLater();
            serverNames << serverNameIn(hello);
            serveTls(descriptor);
        });
    }

private:
    void serveTls(qintptr descriptor)
    {
        auto *socket = new QSslSocket(this);
        socket->setSocketDescriptor(descriptor);
        socket->setLocalCertificate(m_certificate);
        socket->setPrivateKey(m_key);
        socket->setPeerVerifyMode(QSslSocket::VerifyNone);
        connect(socket, &QSslSocket::disconnected, socket, &QObject::deleteLater);
        socket->startServerEncryption();
    }

    QSslCertificate m_certificate;
    QSslKey m_key;
};

} // namespace corvane::test
