/*
 * Translates a link's query parameters into the core's "streamSettings". The transport is written
 * first, because its host parameter may supply the server name that the TLS or REALITY block then
 * uses. Options the link leaves out become either a default text or null; the nulls are left for
 * the caller to clean away.
 */
#include "xray/share_link_stream.h"

#include "xray/share_link.h"

#include <QStringList>

namespace corvane {

namespace {

using nlohmann::ordered_json;

std::string text(const QString &value)
{
    return value.toStdString();
}

// Empty items are kept: "a,,b" gives three entries, and an empty text gives a list with one empty
// text.
ordered_json textList(const QString &commaSeparated)
{
    ordered_json list = ordered_json::array();
    for (const auto &item : commaSeparated.split(QLatin1Char(',')))
        list.push_back(text(item));
    return list;
}

// The list when the parameter is present, else `missing`.
ordered_json splitParamOr(const ShareLink &link, QStringView name, ordered_json missing)
{
    const auto value = link.param(name);
    return value ? textList(*value) : std::move(missing);
}

// "a.com,b.com" gives "a.com"; an absent parameter gives an empty text.
QString firstItem(const std::optional<QString> &commaSeparated)
{
    return commaSeparated ? commaSeparated->section(QLatin1Char(','), 0, 0) : QString();
}

ordered_json headerOfType(const QString &type)
{
    return ordered_json { { "type", text(type) } };
}

const ordered_json &browserUserAgents()
{
    static const ordered_json agents = ordered_json::array({
        "Mozilla/5.0 (Windows NT 10.0; WOW64) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/53.0.2785.143 "
        "Safari/537.36",
        "Mozilla/5.0 (iPhone; CPU iPhone OS 10_0_2 like Mac OS X) AppleWebKit/601.1 (KHTML, like Gecko) "
        "CriOS/53.0.2785.109 Mobile/14A456 Safari/601.1.46",
    });
    return agents;
}

ordered_json httpRequestHeader(const ShareLink &link)
{
    ordered_json headers;
    // A present host becomes a list, an absent one the plain empty text, which survives the
    // cleaning.
    headers["Host"] = splitParamOr(link, u"host", "");
    headers["User-Agent"] = browserUserAgents();
    headers["Accept-Encoding"] = ordered_json::array({ "gzip, deflate" });
    headers["Connection"] = ordered_json::array({ "keep-alive" });
    headers["Pragma"] = "no-cache";
    ordered_json request;
    request["path"] = splitParamOr(link, u"path", ordered_json::array({ "/" }));
    request["headers"] = std::move(headers);
    request["version"] = "1.1";
    request["method"] = "GET";
    return request;
}

// Adds the transport block; answers the server name the transport implies.
QString addTransportBlock(ordered_json &stream, const ShareLink &link, const QString &type)
{
    const auto host = link.param(u"host");
    if (type == u"tcp") {
        ordered_json header = headerOfType(QStringLiteral("none"));
        const bool httpHeader = link.param(u"headerType") == u"http";
        if (httpHeader) {
            header["type"] = "http";
            // Absent is not empty here: only a link that spells out both "host=" and "path="
            // without values loses the request block. One that omits them gets the block with the
            // path "/".
            const bool bothEmpty = host == u"" && link.param(u"path") == u"";
            if (!bothEmpty)
                header["request"] = httpRequestHeader(link);
        }
        stream["tcpSettings"] = { { "header", std::move(header) } };
        // With the HTTP header the host may be a comma-separated list, so its first entry names
        // the server; without it the text is taken whole.
        return httpHeader ? firstItem(host) : host.value_or(QString());
    }
    if (type == u"kcp") {
        const auto seed = link.param(u"seed");
        // Fixed tuning values; only the header type and the seed come from the link. A missing or
        // empty seed becomes null.
        stream["kcpSettings"] = {
            { "mtu", 1350 },
            { "tti", 50 },
            { "uplinkCapacity", 12 },
            { "downlinkCapacity", 100 },
            { "congestion", false },
            { "readBufferSize", 1 },
            { "writeBufferSize", 1 },
            { "header", headerOfType(link.paramOr(u"headerType", QStringLiteral("none"))) },
            { "seed", seed && !seed->isEmpty() ? ordered_json(text(*seed)) : ordered_json() },
        };
        return {};
    }
    if (type == u"ws") {
        stream["wsSettings"] = {
            { "path", text(link.paramOr(u"path", QStringLiteral("/"))) },
            { "headers", { { "Host", text(host.value_or(QString())) } } },
        };
        return host.value_or(QString());
    }
    // Both names select the same block, and the caller writes "h2" as the network for either.
    if (type == u"h2" || type == u"http") {
        stream["httpSettings"] = {
            { "host", splitParamOr(link, u"host", "") },
            { "path", text(link.paramOr(u"path", QStringLiteral("/"))) },
        };
        return firstItem(host);
    }
    if (type == u"quic") {
        stream["quicSettings"] = {
            { "security", text(link.paramOr(u"quicSecurity", QStringLiteral("none"))) },
            { "key", text(link.paramOr(u"key", QString())) },
            { "header", headerOfType(link.paramOr(u"headerType", QStringLiteral("none"))) },
        };
        return {};
    }
    if (type == u"grpc") {
        stream["grpcSettings"] = {
            { "serviceName", text(link.paramOr(u"serviceName", QString())) },
            { "multiMode", link.param(u"mode") == u"multi" },
        };
        return host.value_or(QString());
    }
    // An unknown transport gets no block and implies no server name; its type is still written as
    // the network.
    return {};
}

ordered_json securityBlock(const ShareLink &link, const QString &serverName)
{
    const auto alpn = link.param(u"alpn");
    const auto fingerprint = link.param(u"fp");
    // Shared by TLS and REALITY, so the REALITY keys appear in both, as empty texts when the link
    // lacks them. An empty "alpn" becomes null, as textList() would turn it into a list holding
    // one empty text; an empty "fp" stays an empty text.
    return {
        { "allowInsecure", true },
        { "serverName", text(serverName) },
        { "alpn", alpn && !alpn->isEmpty() ? textList(*alpn) : ordered_json() },
        { "fingerprint", fingerprint ? ordered_json(text(*fingerprint)) : ordered_json() },
        { "show", false },
        { "publicKey", text(link.paramOr(u"pbk", QString())) },
        { "shortId", text(link.paramOr(u"sid", QString())) },
        { "spiderX", text(link.paramOr(u"spx", QString())) },
    };
}

} // namespace

// A present but empty "type=" counts as absent and means tcp as well.
QString transportTypeOf(const ShareLink &link)
{
    return link.nonEmptyParamOr(u"type", QStringLiteral("tcp"));
}

ordered_json shareLinkStreamSettings(const ShareLink &link)
{
    const QString type = transportTypeOf(link);
    const QString security = link.paramOr(u"security", QString());
    ordered_json stream;
    stream["network"] = type == u"http" ? "h2" : text(type);
    stream["security"] = text(security);
    const QString impliedServerName = addTransportBlock(stream, link, type);
    // An "sni" in the link wins even when empty. Without one, "type=ws&host=a.com" yields "a.com".
    const QString serverName = link.paramOr(u"sni", impliedServerName);
    // Any other security value, the empty one included, is written above but gets no settings
    // block.
    if (security == u"tls")
        stream["tlsSettings"] = securityBlock(link, serverName);
    else if (security == u"reality")
        stream["realitySettings"] = securityBlock(link, serverName);
    return stream;
}

} // namespace corvane
