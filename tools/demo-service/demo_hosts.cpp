/*
 * Maps a Host header to a site and domain, and lists the names the service goes by. The
 * constructor works out the subscription hosts once, and the other methods only read them.
 * classify() tries domains, subscription hosts, probe hosts and IP literals in that order, so the
 * earlier kind wins when a name fits two.
 */
#include "demo_hosts.h"

#include <QHostAddress>

namespace corvane {

namespace {

// "Name:443" or "[::1]:8080" → the name alone, in lower case.
QString hostName(const QByteArray &hostHeader)
{
    QString host = QString::fromLatin1(hostHeader).trimmed().toLower();
    // IPv6 literals contain colons, so the bracket marks the end: in "[::1]:8080" it is at index
    // 4, and mid(1, 3) gives "::1".
    if (host.startsWith(QLatin1Char('['))) {
        const qsizetype end = host.indexOf(QLatin1Char(']'));
        return end < 0 ? host : host.mid(1, end - 1);
    }
    const qsizetype colon = host.lastIndexOf(QLatin1Char(':'));
    return colon < 0 ? host : host.left(colon);
}

} // namespace

DemoHosts::DemoHosts(QStringList domains, const QString &subscriptionHost, QStringList probeHosts)
    : m_domains(std::move(domains))
    , m_probeHosts(std::move(probeHosts))
{
    for (const QString &domain : std::as_const(m_domains)) {
        // The dot makes the match stop at a label boundary: "sub.one.test" is on "one.test",
        // "notone.test" is not.
        const QString suffix = QLatin1Char('.') + domain;
        if (!subscriptionHost.endsWith(suffix))
            continue;
        // Only the domain is cut off and the dot stays: "sub.one.test" leaves "sub.", which gives
        // "sub.two.test" for the domain "two.test".
        const QString labels = subscriptionHost.chopped(domain.size());
        for (const QString &each : std::as_const(m_domains))
            m_subscriptionHosts.append({ labels + each, each });
        return;
    }
    m_subscriptionHosts.append({ subscriptionHost, subscriptionHost });
}

std::optional<DemoHostMatch> DemoHosts::classify(const QByteArray &hostHeader) const
{
    const QString host = hostName(hostHeader);
    for (const QString &domain : m_domains) {
        if (host == domain)
            return DemoHostMatch { DemoSite::web, domain };
        if (host == QLatin1String("api.") + domain)
            return DemoHostMatch { DemoSite::api, domain };
    }
    for (const SubscriptionHost &subscription : m_subscriptionHosts) {
        if (host == subscription.host)
            return DemoHostMatch { DemoSite::subscription, subscription.domain };
    }
    if (m_probeHosts.contains(host))
        return DemoHostMatch { DemoSite::probe, {} };
    // QHostAddress parses literals and does no name lookup, so an unknown host name stays null and
    // ends up unmatched.
    if (!QHostAddress(host).isNull())
        return DemoHostMatch { DemoSite::control, {} };
    return std::nullopt;
}

QStringList DemoHosts::serviceHosts() const
{
    QStringList hosts;
    for (const QString &domain : m_domains)
        hosts << QLatin1String("api.") + domain << domain;
    for (const SubscriptionHost &subscription : m_subscriptionHosts)
        hosts << subscription.host;
    hosts.removeDuplicates();
    return hosts;
}

QStringList DemoHosts::faultDomains() const
{
    QStringList names = m_domains;
    // Adds a new name only for a subscription host off the service domains; otherwise these repeat
    // the domains and are removed below.
    for (const SubscriptionHost &subscription : m_subscriptionHosts)
        names << subscription.domain;
    names.removeDuplicates();
    return names;
}

} // namespace corvane
