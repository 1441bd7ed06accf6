/*
 * Encodes site and address lists as protocol buffer bytes. Small helpers write the number, key and
 * length-prefixed forms, and the two file builders nest them. Each inner message is finished in
 * its own buffer before it is added to the outer one, because its length has to be written ahead
 * of its bytes.
 */
#include "core_lab/geodata.h"

#include <QHostAddress>

namespace corvane::test {

namespace {

enum WireType : quint8 { varintType = 0, bytesType = 2 };
// Domain.Type in the core's schema: 2 matches the name and its subdomains.
constexpr quint64 domainSuffixType = 2;

// Seven bits a byte, lowest first, with the top bit set while more follow: 300 becomes 0xAC 0x02.
void appendVarint(QByteArray &out, quint64 value)
{
    while (value >= 0x80) {
        out.append(static_cast<char>((value & 0x7f) | 0x80));
        value >>= 7;
    }
    out.append(static_cast<char>(value));
}

void appendKey(QByteArray &out, quint32 field, WireType type)
{
    // The low three bits hold the wire type: field 2 with bytesType gives 2 * 8 + 2 = 18, or 0x12.
    appendVarint(out, (quint64(field) << 3) | type);
}

void appendBytes(QByteArray &out, quint32 field, const QByteArray &bytes)
{
    appendKey(out, field, bytesType);
    appendVarint(out, quint64(bytes.size()));
    out.append(bytes);
}

void appendNumber(QByteArray &out, quint32 field, quint64 value)
{
    appendKey(out, field, varintType);
    appendVarint(out, value);
}

QByteArray addressBytes(const QHostAddress &address)
{
    if (address.protocol() == QAbstractSocket::IPv4Protocol) {
        const quint32 ip = address.toIPv4Address();
        QByteArray bytes;
        for (int shift = 24; shift >= 0; shift -= 8)
            bytes.append(char(ip >> shift));
        return bytes;
    }
    const Q_IPV6ADDR ip = address.toIPv6Address();
    return QByteArray(reinterpret_cast<const char *>(ip.c), 16);
}

} // namespace

QByteArray geoSiteFile(const QList<GeoSiteTag> &tags)
{
    QByteArray list;
    for (const GeoSiteTag &tag : tags) {
        QByteArray site;
        appendBytes(site, 1, tag.tag.toUpper().toUtf8());
        for (const QString &name : tag.domains) {
            QByteArray domain;
            appendNumber(domain, 1, domainSuffixType);
            appendBytes(domain, 2, name.toUtf8());
            appendBytes(site, 2, domain);
        }
        appendBytes(list, 1, site);
    }
    return list;
}

QByteArray geoIpFile(const QList<GeoIpTag> &tags, QStringList *rejected)
{
    QByteArray list;
    for (const GeoIpTag &tag : tags) {
        QByteArray geoIp;
        appendBytes(geoIp, 1, tag.tag.toUpper().toUtf8());
        for (const QString &range : tag.ranges) {
            const auto [address, prefix] = QHostAddress::parseSubnet(range);
            // A failed parse gives a null address and a prefix of -1, so this has to come before
            // the prefix is cast to an unsigned number.
            if (address.isNull()) {
                if (rejected)
                    rejected->append(range);
                continue;
            }
            QByteArray cidr;
            appendBytes(cidr, 1, addressBytes(address));
            appendNumber(cidr, 2, quint64(prefix));
            appendBytes(geoIp, 2, cidr);
        }
        // Written even when every range was rejected, so the tag still exists, with no ranges.
        appendBytes(list, 1, geoIp);
    }
    return list;
}

} // namespace corvane::test
