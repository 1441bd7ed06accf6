#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace corvane {

enum class DemoSite {
    api,
    web,
    subscription,
    probe,
    // Addressed by IP literal: the test's and the demo's own remote control.
    control,
};

struct DemoHostMatch {
    DemoSite site = DemoSite::api;
    // The service domain the client was trying, for per-domain faults; for a
    // subscription host off the service domains, that host itself; empty for
    // probe and control requests.
    QString domain;
};

// Which site a Host header names. The client connects to loopback and sends
// the real host name, so one listener serves every host of the service.
class DemoHosts {
public:
    // A subscription host on one of the domains is served on every domain, as
    // the client moves the subscription address to the domain that answers.
    DemoHosts(QStringList domains, const QString &subscriptionHost, QStringList probeHosts);

    std::optional<DemoHostMatch> classify(const QByteArray &hostHeader) const;

    // Every host name of the service itself (the probe hosts are not).
    QStringList serviceHosts() const;
    // The names a fault can be set for.
    QStringList faultDomains() const;
    const QStringList &domains() const { return m_domains; }

private:
    struct SubscriptionHost {
        QString host;
        QString domain;
    };

    QStringList m_domains;
    QList<SubscriptionHost> m_subscriptionHosts;
    QStringList m_probeHosts;
};

} // namespace corvane
