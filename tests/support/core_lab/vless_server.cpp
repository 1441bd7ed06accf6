/*
 * Turns one VlessServerSetup into both ends of a connection: the server's JSON configuration and
 * the share link for a client. Network, TLS and port come from the same setup, and path and host
 * from shared constants, so a change to one end needs its counterpart in the other. The user id is
 * the exception: the server takes it from the setup, the link from a parameter.
 */
#include "core_lab/vless_server.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>
#include <QUrlQuery>

namespace corvane::test {

namespace {

// Adds just the blocks that apply: "tcp" without TLS yields only `network` and `security`, and the
// certificate paths are read only with TLS on.
QJsonObject streamSettings(const VlessServerSetup &setup)
{
    QJsonObject stream { { "network", setup.network }, { "security", setup.tls ? "tls" : "none" } };
    if (setup.tls) {
        stream.insert("tlsSettings",
            QJsonObject { { "certificates",
                QJsonArray { QJsonObject { { "certificateFile", setup.certificate.certificateFile },
                    { "keyFile", setup.certificate.keyFile } } } } });
    }
    if (setup.network == u"ws")
        stream.insert("wsSettings", QJsonObject { { "path", vlessPath } });
    if (setup.network == u"h2")
        stream.insert(
            "httpSettings", QJsonObject { { "path", vlessPath }, { "host", QJsonArray { vlessServerName } } });
    return stream;
}

} // namespace

QByteArray vlessServerConfig(const VlessServerSetup &setup)
{
    const QJsonObject inbound { { "listen", "127.0.0.1" }, { "port", setup.port }, { "protocol", "vless" },
        { "settings",
            QJsonObject {
                { "clients", QJsonArray { QJsonObject { { "id", setup.userId } } } }, { "decryption", "none" } } },
        { "streamSettings", streamSettings(setup) } };
    // Redirect replaces the destination the client asked for, so made-up addresses still end up at
    // a real listener.
    const QJsonObject outbound { { "protocol", "freedom" },
        { "settings", QJsonObject { { "redirect", setup.redirect } } } };
    const QJsonObject config { { "log", QJsonObject { { "loglevel", "warning" } } },
        { "inbounds", QJsonArray { inbound } }, { "outbounds", QJsonArray { outbound } } };
    return QJsonDocument(config).toJson(QJsonDocument::Compact);
}

QString vlessLink(const VlessServerSetup &setup, const QString &userId)
{
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("type"), setup.network);
    query.addQueryItem(QStringLiteral("security"), setup.tls ? QStringLiteral("tls") : QStringLiteral("none"));
    if (setup.tls)
        query.addQueryItem(QStringLiteral("sni"), vlessServerName);
    // Matches streamSettings, which sets a path for ws and h2 but has none for tcp.
    if (setup.network != u"tcp") {
        query.addQueryItem(QStringLiteral("host"), vlessServerName);
        query.addQueryItem(QStringLiteral("path"), vlessPath);
    }
    QUrl link;
    link.setScheme(QStringLiteral("vless"));
    link.setUserName(userId);
    link.setHost(QStringLiteral("127.0.0.1"));
    link.setPort(setup.port);
    link.setQuery(query);
    // "ws" with TLS is labelled "lab ws+tls", plain tcp "lab tcp"; the full encoding below turns
    // the space into %20.
    link.setFragment(QStringLiteral("lab %1%2").arg(setup.network, setup.tls ? QStringLiteral("+tls") : QString()));
    return link.toString(QUrl::FullyEncoded);
}

} // namespace corvane::test
