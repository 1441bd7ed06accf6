#pragma once

#include <QHostAddress>
#include <QList>

#include <optional>

namespace corvane::test {

// A question for the A records of `name`, recursion desired.
QByteArray dnsQuery(quint16 id, const QString &name);

struct DnsAnswer {
    quint16 id = 0;
    QList<QHostAddress> addresses; // of the A records, in order
};

// The A records of a reply; empty for anything that is not a well-formed
// reply.
std::optional<DnsAnswer> readDnsAnswer(const QByteArray &reply);

} // namespace corvane::test
