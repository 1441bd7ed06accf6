#pragma once

#include "core_lab/geodata.h"

#include <QString>

namespace corvane::test::lab {

// The made-up internet of the core lab: names under .test (and one .ru name
// for the country-domain rule) and documentation addresses. Inside the
// loopback namespace none of them is ever reached; the VLESS server's
// redirect sends whatever the tunnel carries to the lab's sink.

// In geosite:youtube, one of the blocked services.
inline const QString blockedServiceHost = QStringLiteral("video.lab.test");
// In geosite:category-ru.
inline const QString russianSiteHost = QStringLiteral("shop.lab.test");
// In no list; matched by the country-domain rule only.
inline const QString russianZoneHost = QStringLiteral("probe.corvane-lab.ru");
// In geosite:category-ads.
inline const QString adsHost = QStringLiteral("ads.lab.test");
// In geoip:ru (198.51.100.0/24, a documentation range).
inline const QString russianAddress = QStringLiteral("198.51.100.7");
// In no list: goes through the tunnel without a DNS question.
inline const QString tunnelAddress = QStringLiteral("192.0.2.10");
// In no list: resolved by the client core (through the tunnel) first.
inline const QString tunnelHost = QStringLiteral("probe.lab.test");
// The path the sink answers with 204.
inline const QString probePath = QStringLiteral("/generate_204");
// What the lab's DNS answers for every name: a documentation address in
// no geoip list, so a resolved name still takes the tunnel.
inline const QString resolvedAddress = QStringLiteral("192.0.2.1");

// Every tag the client's routing names, with the lab's members.
QList<GeoSiteTag> geoSites();
QList<GeoIpTag> geoIps();

// Writes geosite.dat and geoip.dat into `folder`; answers empty or why not.
QString writeGeodata(const QString &folder);

} // namespace corvane::test::lab
