#include "xray/hysteria2_outbound.h"

#include "xray/share_link.h"
#include "xray/unsupported_protocol.h"

namespace corvane {

namespace {

using nlohmann::ordered_json;

constexpr int defaultPort = 443;

// Salamander obfuscation hides the QUIC handshake; it needs both the mode
// and a password, one without the other is no obfuscation at all.
ordered_json finalMask(const ShareLink &link)
{
    const QString password = link.paramOr(u"obfs-password", QString());
    // An absent "obfs" also differs from the text, so it ends here too. The null returned is what
    // the caller tests before adding "finalmask".
    if (link.param(u"obfs") != QStringLiteral("salamander") || password.isEmpty())
        return {};
    ordered_json salamander = {
        { "type", "salamander" },
        { "settings", { { "password", password.toStdString() } } },
    };
    return { { "udp", ordered_json::array({ std::move(salamander) }) } };
}

} // namespace

ordered_json hysteria2Outbound(const ShareLink &link)
{
    // The whole decoded user info is the password, so "a:b" stays one text. It is checked before
    // the host: a link lacking both reports an unsupported protocol.
    const QString auth = link.decodedUserInfo();
    if (auth.isEmpty())
        throw UnsupportedProtocolException();
    if (link.host().isEmpty())
        throw InvalidShareLinkException();
    const std::string host = link.host().toStdString();
    const int port = link.port().value_or(defaultPort);

    ordered_json tls;
    tls["serverName"] = link.nonEmptyParamOr(u"sni", link.host()).toStdString();
    tls["alpn"] = ordered_json::array({ "h3" });
    // Either spelling is accepted. Presence decides, so an empty "pinSHA256" still hides a filled
    // "pinsha256" and no pin is written.
    const auto pin = link.param(u"pinSHA256") ? link.param(u"pinSHA256") : link.param(u"pinsha256");
    if (pin && !pin->isEmpty())
        tls["pinnedPeerCertSha256"] = pin->toStdString();

    ordered_json stream;
    stream["network"] = "hysteria";
    stream["hysteriaSettings"] = { { "version", 2 }, { "auth", auth.toStdString() } };
    stream["security"] = "tls";
    stream["tlsSettings"] = std::move(tls);
    if (auto mask = finalMask(link); !mask.is_null())
        stream["finalmask"] = std::move(mask);

    ordered_json outbound;
    outbound["tag"] = "proxy";
    outbound["protocol"] = "hysteria";
    outbound["settings"] = { { "version", 2 }, { "address", host }, { "port", port } };
    outbound["streamSettings"] = std::move(stream);
    return outbound;
}

} // namespace corvane
