#pragma once

#include "demo_domain_ports.h"
#include "demo_hosts.h"
#include "demo_http.h"
#include "demo_state.h"

#include <QHostAddress>

namespace corvane {

// The client's development override: each service host pointed at its
// domain's own port, the probes at the shared port.
DemoJson developmentOverride(const DemoHosts &hosts, const DemoDomainPorts &ports, const QList<DemoProbe> &probes,
    const QHostAddress &address, quint16 sharedPort);

// "127.0.0.1:8080" or "[::1]:8080".
QString endpointText(const QHostAddress &address, quint16 port);

} // namespace corvane
