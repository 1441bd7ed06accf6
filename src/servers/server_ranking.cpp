/*
 * Orders servers for connecting, using delays and loads handed in by the caller; nothing is
 * measured or stored here. connectionCandidates selects a pool by mode and group, has rankServers
 * order it, and then sets the chosen server and the xhttp variants around the result.
 */
#include "servers/server_ranking.h"

#include "servers/server_groups.h"

#include <algorithm>

namespace corvane {

namespace {

// A server the service reports no load for counts as half busy.
constexpr double unknownLoad = 0.5;
// A slower server must be less busy by more than this to be preferred.
constexpr double loadMargin = 0.05;

struct Measured {
    VpnServer server;
    int delay;
};

double loadOf(const VpnServer &server, const ServerLoads &loads)
{
    // Loads are looked up by host, so servers on one host share a load.
    return loads.value(server.host, unknownLoad);
}

bool isXhttpVariant(const VpnServer &server)
{
    return server.protocol == ServerProtocol::xhttp && !server.exitPlace;
}

// The xhttp servers by place key, each list in the order of `servers`.
QHash<QString, QList<VpnServer>> xhttpVariantsByPlace(const QList<VpnServer> &servers)
{
    QHash<QString, QList<VpnServer>> variants;
    for (const VpnServer &server : servers) {
        if (isXhttpVariant(server))
            variants[server.placeKey()].append(server);
    }
    return variants;
}

} // namespace

QList<VpnServer> rankServers(const QList<VpnServer> &servers, const ServerPings &pings, const ServerLoads &loads)
{
    QList<Measured> measured;
    QList<VpnServer> unmeasured;
    for (const VpnServer &server : servers) {
        // A link missing from the map gives an empty optional too, so a server never probed is
        // treated like one that did not answer.
        const std::optional<int> delay = pings.value(server.link);
        if (delay)
            measured.append({ server, *delay });
        else
            unmeasured.append(server);
    }
    // This also covers an empty list and keeps the first() calls below valid.
    if (measured.isEmpty())
        return servers;
    // Stable, so servers with equal delays keep their given order.
    std::stable_sort(
        measured.begin(), measured.end(), [](const Measured &a, const Measured &b) { return a.delay < b.delay; });

    const double fastest = measured.first().delay;
    // A fastest delay of 60 ms gives max(90, 100) = 100; one of 200 ms gives max(300, 240) = 300.
    // The two terms meet at 80 ms.
    const double limit = std::max(1.5 * fastest, fastest + 40.0);
    qsizetype pick = 0;
    double pickLoad = loadOf(measured.first().server, loads);
    // Delays rise, so the first one past the limit ends the search. Each load is compared with the
    // current pick's, not the fastest server's: with loads 0.50, 0.47 and 0.44 the second is
    // passed over, as 0.47 is not below 0.45, and the third is taken.
    for (qsizetype i = 1; i < measured.size() && measured[i].delay <= limit; ++i) {
        const double load = loadOf(measured[i].server, loads);
        if (load < pickLoad - loadMargin) {
            pick = i;
            pickLoad = load;
        }
    }

    QList<VpnServer> ranked { measured[pick].server };
    for (qsizetype i = 0; i < measured.size(); ++i) {
        if (i != pick)
            ranked.append(measured[i].server);
    }
    return ranked + unmeasured;
}

QList<VpnServer> connectionCandidates(const QList<VpnServer> &servers, const ServerPings &pings,
    const ServerLoads &loads, const std::optional<QString> &selectedServerUrl, bool whitelistMode)
{
    if (servers.isEmpty())
        return {};
    if (whitelistMode) {
        const QList<VpnServer> chained = whitelistServers(servers);
        // With neither chained nor main servers the result is empty, although the input was not.
        return rankServers(chained.isEmpty() ? mainServers(servers) : chained, pings, loads);
    }

    const QList<VpnServer> main = mainServers(servers);
    const QList<VpnServer> ranked = rankServers(main.isEmpty() ? servers : main, pings, loads);
    const auto variants = xhttpVariantsByPlace(servers);

    // A choice that is absent, no longer listed or chained ends the search at end() and counts as
    // none.
    const auto chosen = std::find_if(servers.begin(), servers.end(), [&selectedServerUrl](const VpnServer &s) {
        return selectedServerUrl && s.link == *selectedServerUrl && !s.exitPlace;
    });
    if (chosen == servers.end()) {
        QList<VpnServer> candidates = ranked;
        for (const VpnServer &server : ranked)
            candidates += variants.value(server.placeKey());
        return candidates;
    }

    // The chosen server leads whatever its delay or load; the link comparisons below keep it from
    // being repeated.
    QList<VpnServer> candidates { *chosen };
    for (const VpnServer &variant : variants.value(chosen->placeKey())) {
        if (variant.link != chosen->link)
            candidates.append(variant);
    }
    for (const VpnServer &server : ranked) {
        if (server.link != chosen->link)
            candidates.append(server);
    }
    return candidates;
}

} // namespace corvane
