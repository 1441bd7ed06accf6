/*
 * Sorts servers into groups by whether they have an exit place and which protocol they speak. The
 * three list filters together take every server exactly once, since a chained one is excluded from
 * the first two whatever its protocol.
 */
#include "servers/server_groups.h"

#include <algorithm>

namespace corvane {

namespace {

// Copies the accepted records; duplicates in the input stay duplicates.
template<typename Keep> QList<VpnServer> filtered(const QList<VpnServer> &servers, Keep keep)
{
    QList<VpnServer> kept;
    std::copy_if(servers.begin(), servers.end(), std::back_inserter(kept), keep);
    return kept;
}

} // namespace

QList<VpnServer> mainServers(const QList<VpnServer> &servers)
{
    return filtered(servers, [](const VpnServer &s) { return !s.exitPlace && s.protocol == ServerProtocol::reality; });
}

QList<VpnServer> extraServers(const QList<VpnServer> &servers)
{
    return filtered(servers, [](const VpnServer &s) { return !s.exitPlace && s.protocol != ServerProtocol::reality; });
}

QList<VpnServer> whitelistServers(const QList<VpnServer> &servers)
{
    return filtered(servers, [](const VpnServer &s) { return s.exitPlace.has_value(); });
}

bool hasWhitelistServers(const QList<VpnServer> &servers)
{
    // Stops at the first chained server and builds no list.
    return std::any_of(servers.begin(), servers.end(), [](const VpnServer &s) { return s.exitPlace.has_value(); });
}

std::optional<QString> selectedServerUrlFrom(const QList<VpnServer> &servers, const std::optional<QString> &storedLink)
{
    if (!storedLink)
        return std::nullopt;
    // Compared by the full link, so a stored choice whose link has changed in the list counts as
    // no choice.
    const bool offered = std::any_of(servers.begin(), servers.end(),
        [&storedLink](const VpnServer &s) { return s.link == *storedLink && !s.exitPlace; });
    return offered ? storedLink : std::nullopt;
}

} // namespace corvane
