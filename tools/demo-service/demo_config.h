#pragma once

#include "demo_hosts.h"
#include "demo_http.h"
#include "demo_state.h"

#include <QHostAddress>

namespace corvane {

// The client's development override: every service host and probe pointed at
// this listener.
DemoJson developmentOverride(
    const DemoHosts &hosts, const QList<DemoProbe> &probes, const QHostAddress &address, quint16 port);

// "127.0.0.1:8080" or "[::1]:8080".
QString endpointText(const QHostAddress &address, quint16 port);

} // namespace corvane
