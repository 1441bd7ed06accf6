#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>

namespace corvane {

// One endpoint of the connectivity probe: plain HTTP to `address`:`port`,
// asking `path` with the Host header `hostName`.
struct ProbeTarget {
    QString address;
    quint16 port = 80;
    QString path;
    QString hostName;
};

// Where a service host name is really served during development: always a
// loopback address, spoken to over plain HTTP.
struct HostOverride {
    QString address;
    quint16 port = 0;
};

// Every deployment constant in one place. builtIn() is the product as
// shipped; a development override (a JSON file named by the environment
// variable CORVANE_DEV_SERVICE) maps service hosts onto loopback ports and
// replaces the probe targets, for tests and the demo.
struct ServiceConfig {
    // Primary domain first, then the mirrors in the order they are tried.
    QStringList domains;
    // The three rows of the connectivity probe, in order.
    QList<ProbeTarget> probeTargets;
    // The well-known site REALITY servers borrow their TLS name from.
    QString camouflageHost;
    // The four "domain:" entries of the blocked-services rule, in order:
    // video stream, video thumbnails, messenger without a geosite tag, SMS.
    QStringList blockedServiceDomains;
    // The service's web address as written in user-facing sentences.
    QString webAddress;
    // The support bot's Telegram name without the at sign, which the support
    // page writes before it; empty hides the bot. Its chat opens at the link.
    QString supportBotHandle;
    QString supportBotLink;
    // Empty turns crash reporting off.
    QString crashReportUrl;
    // The signer a downloaded setup program must carry before it is run
    // elevated: the common name of its code-signing certificate. Built in
    // only: the development override cannot weaken the check.
    QString updatePublisher = QStringLiteral("Corvane");
    // Host name (lower case) -> loopback endpoint. Empty in the product.
    QHash<QString, HostOverride> hostOverrides;

    static ServiceConfig builtIn();

    // The built-in configuration with the development override applied when
    // CORVANE_DEV_SERVICE names one. A broken override file is an error
    // (the product must never silently talk to the real service while a
    // developer thinks it is pointed at loopback).
    static ServiceConfig fromEnvironment(QString *error);
    // Applies the override JSON text; false with `error` set when it is not
    // valid or names an address outside loopback, and then nothing changes.
    // Every key is optional; unknown keys are refused so that a misspelt
    // one cannot leave the real service in place unnoticed:
    //
    //   {
    //     "domains": ["corvane.test", "mirror-one.test", "mirror-two.test"],
    //     "hosts": {"api.corvane.test": "127.0.0.1:18080", "corvane.test": "[::1]:18081"},
    //     "probes": [{"address": "127.0.0.1", "port": 18082, "path": "/generate_204", "host": "probe.test"}],
    //     "crash_report_url": "http://127.0.0.1:18083/crash"
    //   }
    //
    // "domains": exactly three distinct host names, replacing the built-in
    // ones in order. "hosts": host name (any case) -> loopback endpoint,
    // added to hostOverrides. "probes": one or more rows replacing all
    // probe targets. "crash_report_url": empty, or http(s) to a loopback
    // address or an overridden host. Addresses are written literally:
    // 127.x.y.z or ::1 (bracketed in "hosts"); ports 1 to 65535.
    bool applyOverride(const QByteArray &json, QString *error);

    // The loopback endpoint serving `host`, if overridden.
    std::optional<HostOverride> overrideFor(const QString &host) const;
};

} // namespace corvane
