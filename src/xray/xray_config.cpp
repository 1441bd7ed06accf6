/*
 * Builds a core configuration from a share link and adjusts it to the link's transport, encryption
 * and security. xrayConfigFromLink picks the path by scheme: a hysteria2 outbound is wrapped in a
 * document, while a vless link goes through vlessConfig and its patches. Both paths end in finish,
 * which sets the DNS and TLS rules common to them. The patches find their target by the "proxy"
 * tag and edit one shared document, so their order matters.
 */
#include "xray/xray_config.h"

#include "platform/service_config.h"
#include "xray/hysteria2_outbound.h"
#include "xray/share_link.h"
#include "xray/share_link_config.h"
#include "xray/share_link_stream.h"
#include "xray/unsupported_protocol.h"

namespace corvane {

namespace {

using nlohmann::ordered_json;

bool isProxy(const ordered_json &outbound)
{
    // The null default makes an outbound without a tag compare unequal instead of throwing.
    return outbound.is_object() && outbound.value("tag", ordered_json()) == "proxy";
}

// Calls `patch` with every user of every server of every proxy outbound.
template<typename Patch> void forEachProxyUser(ordered_json &config, Patch patch)
{
    for (auto &outbound : config["outbounds"]) {
        if (!isProxy(outbound))
            continue;
        // Indexing creates a missing member as null, and looping over null runs zero times, so a
        // proxy outbound without "vnext" yields no users.
        auto &servers = outbound["settings"]["vnext"];
        for (auto &server : servers) {
            for (auto &user : server["users"])
                patch(user);
        }
    }
}

// An "extra" parameter that is a JSON object, or null. Nesting is bounded
// so a hostile link cannot exhaust the stack when the document is written.
ordered_json extraObject(const ShareLink &link)
{
    constexpr int deepestNesting = 32;
    const QString text = link.paramOr(u"extra", QString());
    if (text.isEmpty())
        return {};
    bool tooDeep = false;
    auto parsed = ordered_json::parse(
        text.toStdString(),
        [&tooDeep](int depth, ordered_json::parse_event_t, ordered_json &) {
            // The flag stays set once an event lies deeper than the limit, so everything after it
            // is rejected and the whole object is dropped, not just its deep part.
            tooDeep = tooDeep || depth > deepestNesting;
            return !tooDeep;
        },
        false);
    // Text that is not JSON gives a discarded value, which is not an object, so it ends as null
    // like an array or a number would.
    return parsed.is_object() && !tooDeep ? parsed : ordered_json();
}

void useXhttp(ordered_json &config, const ShareLink &link)
{
    ordered_json settings;
    settings["path"] = link.paramOr(u"path", QStringLiteral("/")).toStdString();
    if (const QString host = link.paramOr(u"host", QString()); !host.isEmpty())
        settings["host"] = host.toStdString();
    settings["mode"] = link.paramOr(u"mode", QStringLiteral("auto")).toStdString();
    if (auto extra = extraObject(link); !extra.is_null())
        settings["extra"] = std::move(extra);

    for (auto &outbound : config["outbounds"]) {
        if (!isProxy(outbound))
            continue;
        auto &stream = outbound["streamSettings"];
        stream["network"] = "xhttp";
        stream.erase("tcpSettings");
        // Copied, not moved, because more than one outbound may carry the proxy tag.
        stream["xhttpSettings"] = settings;
    }
    forEachProxyUser(config, [](ordered_json &user) { user["flow"] = ""; });
}

// REALITY servers that borrow the camouflage site's certificate answer
// only when no server name is sent for these transports.
void applyCamouflageRule(ordered_json &config, const ShareLink &link, const QString &type, const ServiceConfig &service)
{
    // The type is already "tcp" when the link names none, so a link with just the Vision flow
    // counts here. With security "reality" and the camouflage host as sni, "xhttp" also qualifies,
    // while "grpc" keeps its server name.
    const bool vision = type == u"tcp" && link.param(u"flow") == QStringLiteral("xtls-rprx-vision");
    const bool xhttp = type == u"xhttp" || type == u"splithttp";
    if (link.param(u"security") != QStringLiteral("reality") || link.param(u"sni") != service.camouflageHost
        || !(vision || xhttp))
        return;
    for (auto &outbound : config["outbounds"]) {
        if (!isProxy(outbound) || !outbound.contains("streamSettings"))
            continue;
        auto &stream = outbound["streamSettings"];
        if (stream.contains("realitySettings"))
            stream["realitySettings"]["serverName"] = "";
    }
}

// A post-quantum "encryption" works only with the link's own flow, which
// the xhttp patch cleared.
void applyEncryptionRule(ordered_json &config, const ShareLink &link)
{
    const QString encryption = link.paramOr(u"encryption", QString());
    if (encryption.isEmpty() || encryption == u"none")
        return;
    const std::string flow = link.paramOr(u"flow", QString()).toStdString();
    // Runs over all proxy users. For an xhttp link with flow "xtls-rprx-vision", useXhttp has set
    // the flow to "" and this puts it back; a link without a flow gets "".
    forEachProxyUser(config, [&](ordered_json &user) {
        user["encryption"] = encryption.toStdString();
        user["flow"] = flow;
    });
}

ordered_json vlessConfig(const ShareLink &link, const ServiceConfig &service)
{
    auto config = vlessShareLinkConfig(link);
    const QString type = transportTypeOf(link);
    // Must come before applyEncryptionRule: run later, it would clear the flow that rule restores.
    if (type == u"xhttp" || type == u"splithttp")
        useXhttp(config, link);
    applyCamouflageRule(config, link, type, service);
    applyEncryptionRule(config, link);
    return config;
}

// Shared by every kind of link: IPv4 answers only (the tunnel carries no
// IPv6), and certificates are always checked.
void finish(ordered_json &config)
{
    auto &dns = config["dns"];
    if (!dns.is_object())
        dns = { { "servers", defaultDnsServers() } };
    dns["queryStrategy"] = "UseIPv4";

    for (auto &outbound : config["outbounds"]) {
        if (!outbound.is_object())
            continue;
        // A freedom outbound resolves names by its own domainStrategy, so the setting under "dns"
        // is repeated here.
        if (outbound.value("protocol", ordered_json()) == "freedom") {
            auto &settings = outbound["settings"];
            if (!settings.is_object())
                settings = ordered_json::object();
            settings["domainStrategy"] = "UseIPv4";
        }
        // Removing the member leaves the core's default, which is to verify, so a link's
        // allowInsecure has no effect.
        if (outbound.contains("streamSettings") && outbound["streamSettings"].contains("tlsSettings"))
            outbound["streamSettings"]["tlsSettings"].erase("allowInsecure");
    }
}

} // namespace

ordered_json xrayConfigFromLink(const QString &link, const ServiceConfig &service)
{
    const QString scheme = ShareLink::schemeOf(link);
    const bool hysteria2 = scheme == u"hysteria2" || scheme == u"hy2";
    // Checked before the link is parsed, so an unsupported scheme is reported as such even when
    // the rest of the link is malformed.
    if (!hysteria2 && scheme != u"vless")
        throw UnsupportedProtocolException();
    const auto parsed = ShareLink::parse(link);
    auto config = hysteria2 ? shareLinkDocument(hysteria2Outbound(parsed)) : vlessConfig(parsed, service);
    finish(config);
    return config;
}

} // namespace corvane
