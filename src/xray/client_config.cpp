/*
 * Turns a share link into the configuration text: the link's document is built first, its inbounds
 * are replaced, then the routing is applied to the result.
 */
#include "xray/client_config.h"

#include "xray/split_routing.h"
#include "xray/xray_config.h"

namespace corvane {

std::string clientConfigText(const QString &link, bool bypassRu, const ServiceConfig &service)
{
    using nlohmann::ordered_json;
    auto config = xrayConfigFromLink(link, service);
    ordered_json socks = {
        { "tag", "socks" },
        { "listen", "127.0.0.1" },
        { "port", 10808 },
        { "protocol", "socks" },
        { "settings", { { "udp", true } } },
    };
    ordered_json http = { { "tag", "http" }, { "listen", "127.0.0.1" }, { "port", 10809 }, { "protocol", "http" } };
    // Assignment discards whatever inbounds the document had, so these two are the ones the
    // routing step finds in it.
    config["inbounds"] = ordered_json::array({ std::move(socks), std::move(http) });
    applySplitRouting(config, bypassRu, service);
    return config.dump();
}

} // namespace corvane
