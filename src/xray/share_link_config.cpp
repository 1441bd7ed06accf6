/*
 * Builds a complete core configuration from a vless link. vlessShareLinkConfig() checks the link,
 * wraps the proxy outbound in the common document and cleans the result; the document builder
 * takes a finished outbound and knows nothing of the link.
 */
#include "xray/share_link_config.h"

#include "xray/json_cleaning.h"
#include "xray/share_link.h"
#include "xray/share_link_stream.h"

namespace corvane {

namespace {

using nlohmann::ordered_json;

constexpr int defaultPort = 443;

ordered_json vlessOutbound(const ShareLink &link)
{
    // The id is the user info as written, not percent-decoded. An empty "flow" stays in the
    // output, since the cleaning keeps empty texts.
    ordered_json user = {
        { "id", link.userInfo().toStdString() },
        { "security", "auto" },
        { "level", 8 },
        { "encryption", link.paramOr(u"encryption", QStringLiteral("none")).toStdString() },
        { "flow", link.paramOr(u"flow", QString()).toStdString() },
    };
    ordered_json server = {
        { "address", link.host().toStdString() },
        { "port", link.port().value_or(defaultPort) },
        { "users", ordered_json::array({ std::move(user) }) },
    };
    return {
        { "tag", "proxy" },
        { "protocol", "vless" },
        { "settings", { { "vnext", ordered_json::array({ std::move(server) }) } } },
        { "streamSettings", shareLinkStreamSettings(link) },
        { "mux", { { "enabled", false }, { "concurrency", 8 } } },
    };
}

} // namespace

// Built once on the first call and shared by reference; callers that need to change it must copy
// it.
const ordered_json &defaultDnsServers()
{
    static const ordered_json servers = ordered_json::array({ "8.8.8.8", "8.8.4.4" });
    return servers;
}

ordered_json shareLinkDocument(ordered_json proxyOutbound)
{
    ordered_json inbound = {
        { "tag", "in_proxy" },
        { "port", 1080 },
        { "protocol", "socks" },
        { "listen", "127.0.0.1" },
        { "settings", { { "auth", "noauth" }, { "udp", true }, { "userLevel", 8 } } },
        { "sniffing", { { "enabled", false } } },
    };
    ordered_json direct = {
        { "tag", "direct" },
        { "protocol", "freedom" },
        { "settings", { { "domainStrategy", "UseIp" } } },
    };
    ordered_json blackhole = { { "tag", "blackhole" }, { "protocol", "blackhole" } };
    // The order of the outbounds matters: the core sends traffic that no routing rule matches to
    // the first one, here the proxy.
    return {
        { "log", { { "access", "" }, { "error", "" }, { "loglevel", "error" }, { "dnsLog", false } } },
        { "inbounds", ordered_json::array({ std::move(inbound) }) },
        { "outbounds", ordered_json::array({ std::move(proxyOutbound), std::move(direct), std::move(blackhole) }) },
        { "dns", { { "servers", defaultDnsServers() } } },
        { "routing", { { "domainStrategy", "UseIp" } } },
    };
}

ordered_json vlessShareLinkConfig(const ShareLink &link)
{
    // Checked before anything is built, because the outbound would otherwise carry an empty
    // address or id.
    if (link.host().isEmpty() || link.userInfo().isEmpty())
        throw InvalidShareLinkException();
    auto config = shareLinkDocument(vlessOutbound(link));
    // Has to come last: the stream settings mark absent options such as "seed", "alpn" and
    // "fingerprint" with null and rely on this step to remove them.
    dropEmptyValues(config);
    return config;
}

} // namespace corvane
