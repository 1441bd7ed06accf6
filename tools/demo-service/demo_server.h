#pragma once

#include "demo_domain_ports.h"
#include "demo_faults.h"
#include "demo_hosts.h"
#include "demo_routes.h"

#include <QAbstractHttpServer>

#include <map>

namespace corvane {

// Every host of the service on one shared port, and each domain's hosts also
// on a port of their own: the Host header picks the site, then the domain's
// fault (if one is set) or the site's routes answer.
class DemoServer : public QAbstractHttpServer {
public:
    DemoServer(DemoState &state, std::function<void(const QString &line)> print, QObject *parent = nullptr);

    const DemoHosts &hosts() const { return m_hosts; }
    // One port per fault domain on `address`, beside the shared port that
    // listen() opens.
    bool openDomainPorts(const QHostAddress &address, QString *error);
    const DemoDomainPorts &domainPorts() const { return m_ports; }

protected:
    bool handleRequest(const QHttpServerRequest &request, QTcpSocket *socket) override;
    void missingHandler(const QHttpServerRequest &request, QTcpSocket *socket) override;

private:
    void respond(const QHttpServerRequest &request, QTcpSocket *socket, const DemoResponse &response);
    void misbehave(const DemoFault &fault, const QHttpServerRequest &request, QTcpSocket *socket);

    DemoHosts m_hosts;
    DemoFaults m_faults;
    DemoDomainPorts m_ports;
    DemoContext m_context;
    std::map<DemoSite, DemoRouter> m_routers;
};

} // namespace corvane
