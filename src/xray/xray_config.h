#pragma once

#include <QString>

#include <nlohmann/json.hpp>

namespace corvane {

struct ServiceConfig;

// The core configuration for one share link: top-level "log", "inbounds",
// "outbounds", "dns", "routing", in that order. The inbounds and routing are
// the link's own and are replaced before the core runs (see clientConfigText).
// Throws UnsupportedProtocolException for a scheme other than vless,
// hysteria2 or hy2 and for a hysteria2 link without a password;
// InvalidShareLinkException ("url is invalid") for a link that cannot be read.
nlohmann::ordered_json xrayConfigFromLink(const QString &link, const ServiceConfig &service);

} // namespace corvane
