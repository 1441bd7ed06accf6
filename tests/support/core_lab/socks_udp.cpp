/*
 * Speaks the client side of SOCKS5 by hand over two sockets. The TCP control connection agrees on
 * the method, asks for a UDP relay and learns its address; the UDP socket then sends one wrapped
 * datagram there and unwraps the first that returns. The control connection has to stay open until
 * the end, because the relay lives only as long as it does. Each of the four waits gets the full
 * `limitMs`, so a slow exchange can take longer than that in total.
 */
#include "core_lab/socks_udp.h"

#include <QNetworkDatagram>
#include <QTcpSocket>
#include <QTest>
#include <QUdpSocket>
#include <QtEndian>

namespace corvane::test {

namespace {

constexpr char ipv4Address = 1;
// A reply or relay header carrying an IPv4 address: 4 bytes, then the
// address and the port.
constexpr qsizetype ipv4HeaderSize = 10;

QByteArray socksAddress(const QHostAddress &address, quint16 port)
{
    QByteArray bytes(1, ipv4Address);
    const quint32 ip = qToBigEndian(address.toIPv4Address());
    bytes.append(reinterpret_cast<const char *>(&ip), 4);
    const quint16 bigPort = qToBigEndian(port);
    bytes.append(reinterpret_cast<const char *>(&bigPort), 2);
    return bytes;
}

// The next `size` bytes the proxy sends on the control connection.
std::optional<QByteArray> readControl(QTcpSocket &control, qsizetype size, int limitMs)
{
    // TCP may deliver a reply in pieces, so this waits for the full size, not just for some data.
    if (!QTest::qWaitFor([&] { return control.bytesAvailable() >= size; }, limitMs))
        return std::nullopt;
    return control.read(size);
}

} // namespace

std::optional<QByteArray> socksUdpExchange(
    quint16 proxyPort, const QHostAddress &target, quint16 port, const QByteArray &payload, int limitMs, QString *error)
{
    QTcpSocket control;
    control.connectToHost(QHostAddress::LocalHost, proxyPort);
    if (!QTest::qWaitFor([&] { return control.state() == QAbstractSocket::ConnectedState; }, limitMs)) {
        *error = QStringLiteral("the proxy did not accept: ") + control.errorString();
        return std::nullopt;
    }
    // Version 5, one method offered: no authentication.
    control.write(QByteArray("\x05\x01\x00", 3));
    const auto method = readControl(control, 2, limitMs);
    // The length is passed because the literal contains a zero byte, at which the text would
    // otherwise end. A timeout lands here as well, since an empty optional equals no value.
    if (method != QByteArray("\x05\x00", 2)) {
        *error = QStringLiteral("the proxy refused to go without authentication");
        return std::nullopt;
    }

    QUdpSocket datagrams;
    // Bound before the request, which has to name this socket's port.
    if (!datagrams.bind(QHostAddress::LocalHost, 0)) {
        *error = datagrams.errorString();
        return std::nullopt;
    }
    // UDP ASSOCIATE from the socket that will send.
    control.write(QByteArray("\x05\x03\x00", 3) + socksAddress(QHostAddress::LocalHost, datagrams.localPort()));
    const auto granted = readControl(control, ipv4HeaderSize, limitMs);
    // Byte 1 is the reply code, 0 for success, and byte 3 the address type. The fixed offsets 4
    // and 8 below hold only for IPv4.
    if (!granted || granted->at(1) != 0 || granted->at(3) != ipv4Address) {
        *error
            = QStringLiteral("the proxy refused the UDP relay: ") + QString::fromLatin1(granted.value_or("").toHex());
        return std::nullopt;
    }
    QHostAddress relay(qFromBigEndian<quint32>(granted->constData() + 4));
    const quint16 relayPort = qFromBigEndian<quint16>(granted->constData() + 8);
    if (relay == QHostAddress::AnyIPv4)
        relay = QHostAddress::LocalHost;

    // Reserved, not a fragment, then the destination.
    datagrams.writeDatagram(QByteArray(3, '\0') + socksAddress(target, port) + payload, relay, relayPort);
    if (!QTest::qWaitFor([&] { return datagrams.hasPendingDatagrams(); }, limitMs)) {
        *error = QStringLiteral("no datagram came back");
        return std::nullopt;
    }
    const QByteArray answer = datagrams.receiveDatagram().data();
    if (answer.size() < ipv4HeaderSize || answer.at(3) != ipv4Address) {
        *error = QStringLiteral("the relay's datagram has no IPv4 header: ") + QString::fromLatin1(answer.toHex());
        return std::nullopt;
    }
    return answer.mid(ipv4HeaderSize);
}

} // namespace corvane::test
