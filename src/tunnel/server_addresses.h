#pragma once

#include "tunnel/host_lookup.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QStringList>

namespace corvane {

class Clock;

// The addresses of the VPN server a share link names, for the tunnel
// adapter to route around itself: an IPv4 literal as it is, nothing for an
// IPv6 literal (the adapter carries IPv4 only), otherwise what the resolver
// answers within 3 seconds, duplicates dropped, at most 8. Never throws: a
// link that cannot be read or a name that does not resolve in time gives an
// empty list.
QCoro::Task<QStringList> serverAddressesFor(QString link, Clock &clock);
QCoro::Task<QStringList> serverAddressesFor(QString link, Clock &clock, HostLookup lookup);

} // namespace corvane
