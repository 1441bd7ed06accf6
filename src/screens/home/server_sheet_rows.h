#pragma once

#include "screens/home/ping_badge.h"

#include <QList>
#include <QString>

#include <optional>

namespace corvane {

class AppState;
struct VpnServer;

// One line of the server sheet's list.
struct ServerSheetRow {
    enum class Kind { automatic, section, note, server };

    Kind kind = Kind::note;
    QString title;
    QString subtitle;
    QString flag;
    // The server's share link; empty for every other kind.
    QString link;
    bool tappable = false;
    bool marked = false;
    PingBadge ping;

    // Same place in the list for the same thing: only the looks differ.
    bool sameSlot(const ServerSheetRow &other) const { return kind == other.kind && link == other.link; }
};

// What a server row says under its name.
QString serverSubtitle(const VpnServer &server);

// The sheet's list for the state as it is: in whitelist mode the bypass
// servers, none tappable; otherwise the automatic row and the two groups.
QList<ServerSheetRow> serverSheetRows(const AppState &state);

// The explanation above the list, in whitelist mode only.
QString whitelistExplanation(const AppState &state);

} // namespace corvane
