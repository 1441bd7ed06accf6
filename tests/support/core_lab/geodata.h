#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace corvane::test {

// One "geosite:<tag>" list; every entry matches the name and its subdomains.
struct GeoSiteTag {
    QString tag;
    QStringList domains;
};

// One "geoip:<tag>" list of CIDR ranges ("198.51.100.0/24", "::1/128").
struct GeoIpTag {
    QString tag;
    QStringList ranges;
};

// The bytes of geosite.dat and geoip.dat as the core reads them
// (GeoSiteList and GeoIPList, protocol buffers written by hand). Tags are
// written in upper case, as the core's own data files carry them: Xray
// looks for the exact upper-case bytes. A range that does not parse is
// left out and named in `rejected` when given.
QByteArray geoSiteFile(const QList<GeoSiteTag> &tags);
QByteArray geoIpFile(const QList<GeoIpTag> &tags, QStringList *rejected = nullptr);

} // namespace corvane::test
