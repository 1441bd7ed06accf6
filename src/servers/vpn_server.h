#pragma once

#include "servers/place_table.h"
#include "servers/server_protocol.h"

#include <QString>

#include <optional>

namespace corvane {

// One server of the subscription, read from its share link. The link is its
// identity everywhere (choice, delay caches, what the engines get); two
// records are the same server when their links are equal.
struct VpnServer {
    QString link; // the share link, trimmed
    QString name; // the entry label; never empty
    QString host; // never empty; an IPv6 address comes without brackets
    int port = 443;
    ServerProtocol protocol = ServerProtocol::reality;
    // For a chained server ("Москва › Амстердам"): where traffic leaves the
    // network. Such servers enter in Russia and serve the whitelist bypass.
    std::optional<QString> exitPlace;

    // A vless, hysteria2 or hy2 share link with a host; absent for anything
    // else, never throws.
    static std::optional<VpnServer> tryParse(const QString &text);

    // "Нидерланды, Амстердам"; "Москва → Нидерланды" for a chained server.
    QString displayName() const;
    // The place's flag emoji, or "🌐" when the label names no known place.
    QString flag() const;
    // What tells apart servers at one place: the label's part after " · ",
    // else the protocol's name.
    QString variantLabel() const;
    // Servers with equal keys stand at one place on one host.
    QString placeKey() const;
    // The camouflage name a REALITY link shows in its TLS handshake; absent
    // for other links and when the link gives none.
    std::optional<QString> realitySni() const;

private:
    QString place() const;
    std::optional<Geo> geo() const;
};

} // namespace corvane
