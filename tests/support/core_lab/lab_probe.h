#pragma once

#include <QList>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QUrl>

namespace corvane::test {

// One GET through one of the client core's local inbounds.
struct Probe {
    QNetworkProxy proxy;
    QUrl url;
};

struct ProbeOutcome {
    // 0 when no status line arrived.
    int status = 0;
    QNetworkReply::NetworkError error = QNetworkReply::NoError;
    bool timedOut = false;

    QString describe() const;
};

// The core's HTTP inbound (127.0.0.1:10809) and SOCKS inbound
// (127.0.0.1:10808; host names are resolved by the core).
QNetworkProxy httpInbound();
QNetworkProxy socksInbound();

// Sends every probe at once and waits for all of them, at most `limitMs`
// each; the outcomes are in the order of `probes`.
QList<ProbeOutcome> probeAll(const QList<Probe> &probes, int limitMs);

} // namespace corvane::test
