#include "demo_config.h"

namespace corvane {

QString endpointText(const QHostAddress &address, quint16 port)
{
    const QString host = address.protocol() == QAbstractSocket::IPv6Protocol
        ? QStringLiteral("[%1]").arg(address.toString())
        : address.toString();
    return QStringLiteral("%1:%2").arg(host).arg(port);
}

DemoJson developmentOverride(
    const DemoHosts &hosts, const QList<DemoProbe> &probes, const QHostAddress &address, quint16 port)
{
    DemoJson domains = DemoJson::array();
    for (const QString &domain : hosts.domains())
        domains.push_back(domain.toStdString());
    DemoJson hostMap = DemoJson::object();
    const std::string endpoint = endpointText(address, port).toStdString();
    for (const QString &host : hosts.serviceHosts())
        hostMap[host.toStdString()] = endpoint;
    DemoJson probeList = DemoJson::array();
    for (const DemoProbe &probe : probes) {
        probeList.push_back({ { "address", address.toString().toStdString() }, { "port", port },
            { "path", probe.path.toStdString() }, { "host", probe.host.toStdString() } });
    }
    return { { "domains", domains }, { "hosts", hostMap }, { "probes", probeList } };
}

} // namespace corvane
