#pragma once

#include "demo_faults.h"
#include "demo_hosts.h"
#include "demo_routes.h"

#include <QAbstractHttpServer>

#include <map>

namespace corvane {

// One listener for every host of the service: the Host header picks the site,
// then the domain's fault (if one is set) or the site's routes answer.
class DemoServer : public QAbstractHttpServer {
public:
    DemoServer(DemoState &state, std::function<void(const QString &line)> print, QObject *parent = nullptr);

    const DemoHosts &hosts() const { return m_hosts; }

protected:
    bool handleRequest(const QHttpServerRequest &request, QTcpSocket *socket) override;
    void missingHandler(const QHttpServerRequest &request, QTcpSocket *socket) override;

private:
    void respond(const QHttpServerRequest &request, QTcpSocket *socket, const DemoResponse &response);
    void misbehave(const DemoFault &fault, const QHttpServerRequest &request, QTcpSocket *socket);

    DemoHosts m_hosts;
    DemoFaults m_faults;
    DemoContext m_context;
    std::map<DemoSite, DemoRouter> m_routers;
};

} // namespace corvane
