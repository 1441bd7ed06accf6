#include "core_lab/dns_query.h"

#include "core_lab/dns_wire.h"

namespace corvane::test {

namespace {

using namespace dns;

// Where the name starting at `at` ends: after its last label, or after a
// compression pointer. Zero when it runs past the end.
qsizetype skipName(const QByteArray &bytes, qsizetype at)
{
    while (at < bytes.size()) {
        const auto length = quint8(bytes[at]);
        if (length == 0)
            return at + 1;
        if ((length & 0xc0) == 0xc0)
            return at + 2 <= bytes.size() ? at + 2 : 0;
        at += 1 + length;
    }
    return 0;
}

} // namespace

QByteArray dnsQuery(quint16 id, const QString &name)
{
    QByteArray query;
    append16(query, id);
    append16(query, 0x0100); // a standard query, recursion desired
    append16(query, 1);
    append16(query, 0);
    append32(query, 0);
    for (const auto &label : name.split(u'.')) {
        query.append(char(label.size()));
        query.append(label.toLatin1());
    }
    query.append('\0');
    append16(query, typeA);
    append16(query, classIn);
    return query;
}

std::optional<DnsAnswer> readDnsAnswer(const QByteArray &reply)
{
    if (reply.size() < headerSize || !(read16(reply, 2) & 0x8000))
        return std::nullopt;
    DnsAnswer answer;
    answer.id = read16(reply, 0);
    qsizetype at = headerSize;
    for (int question = read16(reply, 4); question > 0; --question) {
        at = skipName(reply, at);
        if (at == 0)
            return std::nullopt;
        at += 4; // type and class
    }
    for (int record = read16(reply, 6); record > 0; --record) {
        at = skipName(reply, at);
        // type, class, time to live, data length
        if (at == 0 || at + 10 > reply.size())
            return std::nullopt;
        const quint16 type = read16(reply, at);
        const quint16 length = read16(reply, at + 8);
        at += 10;
        if (at + length > reply.size())
            return std::nullopt;
        if (type == typeA && length == 4)
            answer.addresses.append(QHostAddress(read32(reply, at)));
        at += length;
    }
    return answer;
}

} // namespace corvane::test
