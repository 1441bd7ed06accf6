#include "servers/vpn_server.h"

#include "servers/fragment_text.h"
#include "servers/label_patterns.h"

#include <QUrl>
#include <QUrlQuery>

namespace corvane {

namespace {

// Tolerant parsing: real links carry their label raw ("#🇩🇪 Германия ·
// XHTTP"), which a strict reading rejects. Hosts and ports are still
// checked: a malformed one leaves the URL invalid.
std::optional<QUrl> urlOf(const QString &link)
{
    QUrl url(link, QUrl::TolerantMode);
    if (!url.isValid() || url.host().isEmpty())
        return std::nullopt;
    return url;
}

std::optional<ServerProtocol> protocolOf(const QUrl &url)
{
    const QString scheme = url.scheme();
    if (scheme == QLatin1String("hysteria2") || scheme == QLatin1String("hy2"))
        return ServerProtocol::hysteria2;
    if (scheme != QLatin1String("vless"))
        return std::nullopt;
    const QString type = QUrlQuery(url).queryItemValue(QStringLiteral("type"), QUrl::FullyDecoded);
    if (type == QLatin1String("xhttp") || type == QLatin1String("splithttp"))
        return ServerProtocol::xhttp;
    return ServerProtocol::reality;
}

// The fragment decoded, without its technical tail; the host when nothing
// is left. Read from the link as written: the URL parser, given a "%" that
// starts no escape, leaves every escape of the fragment undecoded.
QString labelOf(const QString &link, const QUrl &url)
{
    const auto hash = link.indexOf(QLatin1Char('#'));
    QString label = hash < 0 ? QString() : decodedFragment(QStringView(link).sliced(hash + 1)).trimmed();
    if (label.isEmpty())
        label = url.host();
    label = label.remove(labels::technicalTail()).trimmed();
    return label.isEmpty() ? url.host() : label;
}

} // namespace

std::optional<VpnServer> VpnServer::tryParse(const QString &text)
{
    const QString link = text.trimmed();
    const auto url = urlOf(link);
    if (!url)
        return std::nullopt;
    const auto protocol = protocolOf(*url);
    if (!protocol)
        return std::nullopt;

    VpnServer server;
    server.link = link;
    server.host = url->host();
    server.port = url->port(443);
    server.protocol = *protocol;
    const QString label = labelOf(link, *url);
    const QStringList parts = label.split(labels::chainSeparator());
    if (parts.size() == 2 && !parts[0].isEmpty() && !parts[1].isEmpty()) {
        server.name = parts[0];
        server.exitPlace = parts[1];
    } else {
        server.name = label;
    }
    return server;
}

QString VpnServer::place() const
{
    return labels::withoutFlags(name).trimmed().split(labels::variantSeparator()).first().trimmed();
}

std::optional<Geo> VpnServer::geo() const
{
    return geoOf(exitPlace.value_or(name));
}

QString VpnServer::displayName() const
{
    if (exitPlace) {
        const auto exitGeo = geoOf(*exitPlace);
        return name + QStringLiteral(" → ") + (exitGeo ? exitGeo->country : *exitPlace);
    }
    const QString placeName = place();
    const auto found = geo();
    if (!found || placeName.toLower().startsWith(found->country.toLower()))
        return placeName;
    // A label that is only a flag names the country and nothing more.
    if (placeName.isEmpty())
        return found->country;
    return found->country + QStringLiteral(", ") + placeName;
}

QString VpnServer::flag() const
{
    const auto found = geo();
    return found ? found->flag : QStringLiteral("🌐");
}

QString VpnServer::variantLabel() const
{
    const QStringList pieces = labels::withoutFlags(name).trimmed().split(labels::variantSeparator());
    if (pieces.size() > 1)
        return pieces.mid(1).join(QStringLiteral(" · "));
    switch (protocol) {
    case ServerProtocol::hysteria2:
        return QStringLiteral("Hysteria2");
    case ServerProtocol::xhttp:
        return QStringLiteral("XHTTP");
    case ServerProtocol::reality:
        break;
    }
    return QStringLiteral("Reality");
}

QString VpnServer::placeKey() const
{
    return exitPlace.value_or(name) + QLatin1Char('|') + host;
}

std::optional<QString> VpnServer::realitySni() const
{
    const auto url = urlOf(link);
    if (!url)
        return std::nullopt;
    const QUrlQuery query(*url);
    if (query.queryItemValue(QStringLiteral("security"), QUrl::FullyDecoded) != QLatin1String("reality"))
        return std::nullopt;
    const QString sni = query.queryItemValue(QStringLiteral("sni"), QUrl::FullyDecoded);
    if (sni.isEmpty())
        return std::nullopt;
    return sni;
}

} // namespace corvane
