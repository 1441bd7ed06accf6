/*
 * Looks through a configuration's outbounds for the first feature the v2ray core lacks and answers
 * with a name to show. Each outbound is checked by protocol, then by stream security and
 * transport, then by the settings of its own protocol, and the first hit ends the search. textAt
 * and itemsAt turn missing or wrongly typed members into empty values, so odd input counts as "not
 * set" instead of throwing.
 */
#include "xray/v2ray_compatibility.h"

#include <nlohmann/json.hpp>

#include <set>

namespace corvane {

namespace {

using nlohmann::json;

std::string textAt(const json &object, const char *key)
{
    if (!object.is_object())
        return {};
    const auto found = object.find(key);
    return found != object.end() && found->is_string() ? found->get<std::string>() : std::string();
}

// The items of an array member; nothing for anything else.
const json &itemsAt(const json &object, const char *key)
{
    // Static because the function returns a reference, which must stay valid after the call.
    static const json none = json::array();
    if (!object.is_object())
        return none;
    const auto found = object.find(key);
    return found != object.end() && found->is_array() ? *found : none;
}

std::optional<QString> lackedProtocol(const std::string &protocol)
{
    static const std::set<std::string> known { "vless", "vmess", "trojan", "shadowsocks", "socks", "http", "freedom",
        "blackhole", "dns", "loopback" };
    // A nameless outbound is the core's own error to report.
    if (protocol.empty() || known.contains(protocol))
        return std::nullopt;
    if (protocol == "hysteria")
        return QStringLiteral("Hysteria2");
    return QString::fromStdString(protocol);
}

// The first user with a flow or an encryption decides, and flow is looked at first.
// "xtls-rprx-vision" contains "vision" and becomes "XTLS Vision"; another flow is shown as
// written.
std::optional<QString> lackedInVlessUsers(const json &settings)
{
    for (const auto &server : itemsAt(settings, "vnext")) {
        for (const auto &user : itemsAt(server, "users")) {
            const auto flow = textAt(user, "flow");
            if (!flow.empty())
                return flow.find("vision") != std::string::npos ? QStringLiteral("XTLS Vision")
                                                                 : QString::fromStdString(flow);
            const auto encryption = textAt(user, "encryption");
            if (!encryption.empty() && encryption != "none")
                return QStringLiteral("VLESS Encryption");
        }
    }
    return std::nullopt;
}

std::optional<QString> lackedInShadowsocks(const json &settings)
{
    for (const auto &server : itemsAt(settings, "servers")) {
        // The prefix covers the whole family: "2022-blake3-aes-128-gcm" is reported, "aes-256-gcm"
        // passes.
        if (textAt(server, "method").starts_with("2022-"))
            return QStringLiteral("Shadowsocks 2022");
    }
    return std::nullopt;
}

std::optional<QString> lackedInStream(const json &stream)
{
    static const std::set<std::string> securities { "", "none", "tls" };
    const auto security = textAt(stream, "security");
    // Security is judged before the network, so a REALITY stream over gRPC is reported as REALITY.
    // An unlisted value is shown in capitals: "xtls" gives "XTLS".
    if (!securities.contains(security))
        return security == "reality" ? QStringLiteral("REALITY") : QString::fromStdString(security).toUpper();
    static const std::set<std::string> networks { "", "tcp", "kcp", "mkcp", "ws", "websocket", "h2", "http", "quic",
        "domainsocket" };
    const auto network = textAt(stream, "network");
    if (networks.contains(network))
        return std::nullopt;
    if (network == "grpc" || network == "gun")
        return QStringLiteral("gRPC");
    if (network == "xhttp" || network == "splithttp")
        return QStringLiteral("XHTTP");
    if (network == "httpupgrade")
        return QStringLiteral("HTTPUpgrade");
    if (network == "hysteria")
        return QStringLiteral("Hysteria2");
    // The list above names what is supported, so an unknown transport counts as lacking and is
    // shown under its own name.
    return QString::fromStdString(network);
}

} // namespace

std::optional<QString> featureV2rayLacks(const std::string &configText)
{
    // With exceptions off, text that is not JSON gives a discarded value; itemsAt finds no
    // outbounds in it and the answer is "nothing lacking".
    const json config = json::parse(configText, nullptr, false);
    for (const auto &outbound : itemsAt(config, "outbounds")) {
        if (!outbound.is_object())
            continue;
        const auto protocol = textAt(outbound, "protocol");
        // The transport's security first: for a REALITY server with a
        // Vision flow, REALITY is what a person recognises.
        std::optional<QString> lacked = lackedProtocol(protocol);
        if (!lacked)
            lacked = lackedInStream(outbound.value("streamSettings", json::object()));
        // A named copy, because the checks below walk references into it.
        const json settings = outbound.value("settings", json::object());
        if (!lacked && protocol == "vless")
            lacked = lackedInVlessUsers(settings);
        if (!lacked && protocol == "shadowsocks")
            lacked = lackedInShadowsocks(settings);
        if (lacked)
            return lacked;
    }
    return std::nullopt;
}

} // namespace corvane
