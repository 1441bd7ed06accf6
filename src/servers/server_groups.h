#pragma once

#include "servers/vpn_server.h"

#include <QList>

#include <optional>

namespace corvane {

// The three groups a server list falls into, each in the list's order.
// Main: REALITY servers that are not chained.
QList<VpnServer> mainServers(const QList<VpnServer> &servers);
// Extra: the other protocols (xhttp, hysteria2), not chained.
QList<VpnServer> extraServers(const QList<VpnServer> &servers);
// Whitelist bypass: chained servers, whatever their protocol.
QList<VpnServer> whitelistServers(const QList<VpnServer> &servers);
bool hasWhitelistServers(const QList<VpnServer> &servers);

// The user's stored choice while it still names an offered server that is not
// chained; absent otherwise (a chained server is only ever picked by the
// whitelist mode itself).
std::optional<QString> selectedServerUrlFrom(const QList<VpnServer> &servers, const std::optional<QString> &storedLink);

} // namespace corvane
