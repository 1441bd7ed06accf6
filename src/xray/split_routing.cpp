/*
 * Sorts a core configuration's traffic between the tunnel, a direct route, a block and the core's
 * own DNS, changing the caller's document in place. applySplitRouting drives the rest: it turns
 * sniffing on, replaces the routing section, appends the outbounds its rules name and, with
 * bypassRu, puts a Russian resolver first. Rules point at outbounds by tag, and "proxy" is the one
 * tag ensureOutbounds does not add, so the configuration must arrive with it.
 */
#include "xray/split_routing.h"

#include "platform/service_config.h"
#include "xray/share_link_config.h"

namespace corvane {

namespace {

using nlohmann::ordered_json;

// The resolver Russian domains are asked through in the smart mode.
constexpr const char *russianDnsServer = "77.88.8.8";

// Shared by the direct rule and the Russian DNS server, so both cover the same names. The patterns
// are anchored at the end: "\.ru$" matches "shop.ru" but not "shop.ru.com".
const ordered_json &russianDomains()
{
    static const ordered_json domains
        = ordered_json::array({ "geosite:category-ru", "regexp:\\.ru$", "regexp:\\.su$", "regexp:\\.xn--p1ai$" });
    return domains;
}

ordered_json blockedServices(const ServiceConfig &service)
{
    ordered_json domains
        = ordered_json::array({ "geosite:youtube", "geosite:telegram", "geosite:whatsapp", "geosite:instagram",
            "geosite:facebook", "geosite:twitter", "geosite:discord", "geosite:signal", "geosite:tiktok" });
    for (const auto &domain : service.blockedServiceDomains)
        domains.push_back(domain.toStdString());
    return domains;
}

// Networks of the blocked messengers and social networks, reached through
// the tunnel even when they answer for no known domain.
const ordered_json &blockedNetworks()
{
    static const ordered_json networks = ordered_json::array({ "91.108.4.0/22", "91.108.8.0/22", "91.108.12.0/22",
        "91.108.16.0/22", "91.108.20.0/22", "91.108.56.0/22", "149.154.160.0/20", "185.76.151.0/24", "31.13.24.0/21",
        "31.13.64.0/18", "66.220.144.0/20", "69.171.224.0/19", "129.134.0.0/16", "157.240.0.0/16", "173.252.64.0/18",
        "179.60.192.0/22", "185.60.216.0/22" });
    return networks;
}

ordered_json rule(const char *outboundTag, const char *matchKey, ordered_json match)
{
    return { { "type", "field" }, { "outboundTag", outboundTag }, { matchKey, std::move(match) } };
}

ordered_json routingRules(bool bypassRu, const ServiceConfig &service)
{
    ordered_json rules = ordered_json::array();
    // The engine's SOCKS inbound is the one that carries UDP, so DNS
    // questions sent through it are answered by the core's own resolver.
    rules.push_back({
        { "type", "field" },
        { "inboundTag", ordered_json::array({ "socks" }) },
        { "network", "udp" },
        { "port", "53" },
        { "outboundTag", "dns-out" },
    });
    rules.push_back(rule("direct", "ip", ordered_json::array({ "geoip:private" })));
    rules.push_back(rule("block", "domain", ordered_json::array({ "geosite:category-ads" })));
    if (bypassRu) {
        // The core takes the first rule that matches, so the tunnel rules must stay above the
        // direct ones: a blocked service's domain ending in .ru still goes to "proxy".
        rules.push_back(rule("proxy", "domain", blockedServices(service)));
        rules.push_back(rule("proxy", "ip", blockedNetworks()));
        rules.push_back(rule("direct", "domain", russianDomains()));
        rules.push_back(rule("direct", "ip", ordered_json::array({ "geoip:ru" })));
    }
    return rules;
}

void enableSniffing(ordered_json &config)
{
    if (!config.contains("inbounds") || !config["inbounds"].is_array())
        return;
    // A connection opened to a bare address carries no host name; sniffing recovers it from the
    // HTTP or TLS data so that the domain rules can match.
    for (auto &inbound : config["inbounds"]) {
        if (inbound.is_object())
            inbound["sniffing"] = { { "enabled", true }, { "destOverride", ordered_json::array({ "http", "tls" }) } };
    }
}

void ensureOutbounds(ordered_json &config)
{
    auto &outbounds = config["outbounds"];
    if (!outbounds.is_array())
        outbounds = ordered_json::array();
    const auto ensure = [&outbounds](const char *protocol, const char *tag) {
        for (const auto &outbound : outbounds) {
            if (outbound.is_object() && outbound.value("tag", ordered_json()) == tag)
                return;
        }
        // Appended at the end because the core sends traffic no rule claims to the first outbound.
        // An outbound that already has the tag is kept, whatever its protocol.
        outbounds.push_back({ { "protocol", protocol }, { "tag", tag } });
    };
    ensure("freedom", "direct");
    ensure("blackhole", "block");
    ensure("dns", "dns-out");
}

void preferRussianDns(ordered_json &config)
{
    auto &dns = config["dns"];
    if (!dns.is_object())
        dns = { { "servers", defaultDnsServers() } };
    ordered_json servers
        = dns.contains("servers") && dns["servers"].is_array() ? dns["servers"] : ordered_json::array({ "8.8.8.8" });
    ordered_json kept = ordered_json::array();
    // skipFallback keeps this server out of lookups for names outside its own domains.
    kept.push_back({ { "address", russianDnsServer }, { "domains", russianDomains() }, { "skipFallback", true } });
    for (auto &server : servers) {
        // Drops an earlier object entry for the same resolver, so a second pass does not list it
        // twice.
        if (!(server.is_object() && server.value("address", ordered_json()) == russianDnsServer))
            kept.push_back(std::move(server));
    }
    dns["servers"] = std::move(kept);
}

} // namespace

bool bypassRuFor(RouteMode mode)
{
    return mode == RouteMode::smart;
}

void applySplitRouting(ordered_json &config, bool bypassRu, const ServiceConfig &service)
{
    enableSniffing(config);
    // IPIfNonMatch resolves a name no domain rule matched and tries the rules again by address:
    // with bypassRu, a .com site hosted in Russia goes direct through geoip:ru.
    config["routing"] = { { "domainStrategy", "IPIfNonMatch" }, { "rules", routingRules(bypassRu, service) } };
    ensureOutbounds(config);
    if (bypassRu)
        preferRussianDns(config);
}

} // namespace corvane
