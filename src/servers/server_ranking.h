#pragma once

#include "servers/vpn_server.h"

#include <QHash>
#include <QList>

#include <optional>

namespace corvane {

// Measured delays by share link: whole milliseconds, or empty when the server
// did not answer.
using ServerPings = QHash<QString, std::optional<int>>;
// Loads reported by the service, by host; lower is better.
using ServerLoads = QHash<QString, double>;

// `servers` in order of preference: the fastest measured server, unless one
// within the tolerance (50 % or 40 ms slower, whichever is more) carries a
// load lower by more than 0.05; then the other measured servers by delay;
// then the unmeasured ones in their given order. Nothing measured: unchanged.
QList<VpnServer> rankServers(const QList<VpnServer> &servers, const ServerPings &pings, const ServerLoads &loads);

// The order in which servers are tried for a connection. Whitelist mode ranks
// the chained servers (the main ones when there are none) and ignores the
// user's choice. Otherwise the chosen server leads, followed by its xhttp
// variants and the ranked rest; without a choice the ranked main servers (all
// servers when there is no main one) are followed by the xhttp variants of
// each in turn. Later entries may repeat earlier ones; only the head is used.
QList<VpnServer> connectionCandidates(const QList<VpnServer> &servers, const ServerPings &pings,
    const ServerLoads &loads, const std::optional<QString> &selectedServerUrl, bool whitelistMode);

} // namespace corvane
