#pragma once

#include <QHostAddress>

#include <optional>

namespace corvane::test {

// One datagram through the UDP relay of the SOCKS5 proxy on
// 127.0.0.1:`proxyPort` (RFC 1928, UDP ASSOCIATE): sends `payload` to
// `target`:`port` and answers the payload of the first datagram that comes
// back. Empty, with `error` saying which step failed, when the proxy or the
// far end does not answer within `limitMs`. The event loop runs meanwhile,
// so lab servers on this thread keep answering.
std::optional<QByteArray> socksUdpExchange(quint16 proxyPort, const QHostAddress &target, quint16 port,
    const QByteArray &payload, int limitMs, QString *error);

} // namespace corvane::test
