#pragma once

#include <nlohmann/json.hpp>

namespace corvane {

class ShareLink;

// The whole core configuration a vless link describes on its own: log,
// a local SOCKS inbound, the proxy outbound with "direct" and "blackhole"
// beside it, plain DNS servers and a routing stub; cleaned of empty values.
nlohmann::ordered_json vlessShareLinkConfig(const ShareLink &link);

// The same document around any proxy outbound, for links whose outbound is
// built by other means.
nlohmann::ordered_json shareLinkDocument(nlohmann::ordered_json proxyOutbound);

// The DNS servers a configuration uses when nothing else is said.
const nlohmann::ordered_json &defaultDnsServers();

} // namespace corvane
