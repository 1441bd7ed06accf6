/*
 * Builds the JSON that points a client at listening addresses on this machine or another.
 * developmentOverride() lists the bare domains, then asks classify() and the port table where each
 * service host should go, and last lists the probes. endpointText() writes each host's target.
 */
#include "demo_config.h"

namespace corvane {

QString endpointText(const QHostAddress &address, quint16 port)
{
    // Without the brackets the colons of an IPv6 address would run into the one before the port.
    const QString host = address.protocol() == QAbstractSocket::IPv6Protocol
        ? QStringLiteral("[%1]").arg(address.toString())
        : address.toString();
    return QStringLiteral("%1:%2").arg(host).arg(port);
}

DemoJson developmentOverride(const DemoHosts &hosts, const DemoDomainPorts &ports, const QList<DemoProbe> &probes,
    const QHostAddress &address, quint16 sharedPort)
{
    DemoJson domains = DemoJson::array();
    for (const QString &domain : hosts.domains())
        domains.push_back(domain.toStdString());
    DemoJson hostMap = DemoJson::object();
    for (const QString &host : hosts.serviceHosts()) {
        const std::optional<DemoHostMatch> match = hosts.classify(host.toLatin1());
        // A subscription host off the service domains classifies as itself; with no port under
        // that name it gets the shared one, where portOf() would give 0.
        const quint16 port = match && ports.contains(match->domain) ? ports.portOf(match->domain) : sharedPort;
        hostMap[host.toStdString()] = endpointText(address, port).toStdString();
    }
    DemoJson probeList = DemoJson::array();
    for (const DemoProbe &probe : probes) {
        probeList.push_back({ { "address", address.toString().toStdString() }, { "port", sharedPort },
            { "path", probe.path.toStdString() }, { "host", probe.host.toStdString() } });
    }
    return { { "domains", domains }, { "hosts", hostMap }, { "probes", probeList } };
}

} // namespace corvane
