#pragma once

#include "state/route_mode.h"

#include <nlohmann/json.hpp>

namespace corvane {

struct ServiceConfig;

// Whether the core itself sends Russian sites and addresses around the
// tunnel. Only the smart mode does; the custom mode's exceptions are
// programs, which the tunnel adapter handles.
bool bypassRuFor(RouteMode mode);

// Rewrites a core configuration in place for the route mode: sniffing on
// every inbound, the routing rules (DNS, private addresses, advertising,
// and with `bypassRu` the blocked services through the tunnel and Russian
// destinations direct), the outbounds those rules name, and with `bypassRu`
// a Russian DNS server for Russian domains ahead of the others.
void applySplitRouting(nlohmann::ordered_json &config, bool bypassRu, const ServiceConfig &service);

} // namespace corvane
