/*
 * Holds the routing lists of the lab's made-up internet and writes them out as the two geodata
 * files. The tables are built anew on each call; writeGeodata encodes them and saves the address
 * file before the site file, stopping at the first failure.
 */
#include "core_lab/lab_world.h"

#include "core_lab/lab_file.h"

#include <QDir>

namespace corvane::test::lab {

QList<GeoSiteTag> geoSites()
{
    QList<GeoSiteTag> sites {
        { QStringLiteral("category-ads"), { adsHost } },
        { QStringLiteral("category-ru"), { russianSiteHost } },
        { QStringLiteral("youtube"), { blockedServiceHost } },
    };
    // The other blocked services only need to exist: a tag missing from the
    // file stops the core at start.
    for (const char *tag :
        { "telegram", "whatsapp", "instagram", "facebook", "twitter", "discord", "signal", "tiktok" })
        sites.append({ QString::fromLatin1(tag), { QStringLiteral("%1.lab.test").arg(QString::fromLatin1(tag)) } });
    return sites;
}

QList<GeoIpTag> geoIps()
{
    return {
        { QStringLiteral("private"),
            { QStringLiteral("10.0.0.0/8"), QStringLiteral("127.0.0.0/8"), QStringLiteral("169.254.0.0/16"),
                QStringLiteral("172.16.0.0/12"), QStringLiteral("192.168.0.0/16"), QStringLiteral("::1/128"),
                QStringLiteral("fc00::/7"), QStringLiteral("fe80::/10") } },
        { QStringLiteral("ru"), { QStringLiteral("198.51.100.0/24") } },
    };
}

QString writeGeodata(const QString &folder)
{
    // A rejected range means a typing error in geoIps(). It is reported before anything is
    // written, so no core starts on a list with entries missing.
    QStringList rejected;
    const QByteArray ips = geoIpFile(geoIps(), &rejected);
    if (!rejected.isEmpty())
        return QStringLiteral("ranges that do not parse: %1").arg(rejected.join(u", "));
    if (const QString failure = writeLabFile(QDir(folder).filePath(QStringLiteral("geoip.dat")), ips);
        !failure.isEmpty())
        return failure;
    return writeLabFile(QDir(folder).filePath(QStringLiteral("geosite.dat")), geoSiteFile(geoSites()));
}

} // namespace corvane::test::lab
