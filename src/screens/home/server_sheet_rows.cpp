/*
 * Builds the server sheet's rows and its Russian texts from the current state, keeping nothing
 * between calls. serverSheetRows() picks one of two layouts by whitelist mode, and each server in
 * either goes through serverRow(), which joins the server's own data with its delay badge. The
 * layouts differ in what may be tapped and in what the mark means: the server in use in whitelist
 * mode, the user's own choice otherwise.
 */
#include "screens/home/server_sheet_rows.h"

#include "state/app_state.h"

namespace corvane {

namespace {

ServerSheetRow textRow(ServerSheetRow::Kind kind, QString text, QString subtitle = {})
{
    ServerSheetRow row;
    row.kind = kind;
    row.title = std::move(text);
    row.subtitle = std::move(subtitle);
    return row;
}

ServerSheetRow serverRow(const AppState &state, const VpnServer &server, bool tappable, bool marked)
{
    ServerSheetRow row;
    row.kind = ServerSheetRow::Kind::server;
    row.title = server.displayName();
    row.subtitle = serverSubtitle(server);
    row.flag = server.flag();
    row.link = server.link;
    row.tappable = tappable;
    row.marked = marked;
    row.ping = PingBadge::of(state.pings().value(server.link), state.measuring());
    return row;
}

void appendChoosable(QList<ServerSheetRow> &rows, const AppState &state, const QList<VpnServer> &servers)
{
    const auto selected = state.selectedServerUrl();
    // In automatic mode no server row is marked, even one whose link equals the stored selection,
    // because the automatic row carries the mark then.
    const bool chosen = !state.autoServer();
    for (const auto &server : servers)
        rows << serverRow(state, server, true, chosen && selected == server.link);
}

} // namespace

QString serverSubtitle(const VpnServer &server)
{
    const QString variant = server.variantLabel();
    // The exit place comes before the protocol: a hysteria2 server with one gets the route line
    // and its variant, without the hint about slow sites.
    if (server.exitPlace)
        return QStringLiteral("Вход в России · выход ") + *server.exitPlace + QStringLiteral(" · ") + variant;
    switch (server.protocol) {
    case ServerProtocol::hysteria2:
        return variant + QStringLiteral(" · если сайты грузятся медленно");
    case ServerProtocol::xhttp:
        return variant + QStringLiteral(" · если обычный блокируют");
    case ServerProtocol::reality:
        break;
    }
    return variant;
}

QString whitelistExplanation(const AppState &state)
{
    if (!state.whitelistMode())
        return {};
    if (state.hasWhitelistServers())
        return QStringLiteral("Включён обход белых списков: подходящий сервер выбирается автоматически. "
                              "Чтобы выбрать вручную, выключите переключатель на главном экране.");
    return QStringLiteral("Серверы для обхода белых списков скоро появятся. Пока подключаемся к обычному.");
}

QList<ServerSheetRow> serverSheetRows(const AppState &state)
{
    QList<ServerSheetRow> rows;
    if (state.whitelistMode()) {
        // With no active server nothing is marked; the check on it also guards the dereference.
        const auto active = state.activeServer();
        for (const auto &server : state.whitelistServers())
            rows << serverRow(state, server, false, active && active->link == server.link);
    } else {
        auto automatic = textRow(ServerSheetRow::Kind::automatic, QStringLiteral("Автоматически"),
            QStringLiteral("Сервер с наименьшей задержкой"));
        automatic.tappable = true;
        automatic.marked = state.autoServer();
        rows << automatic;

        const auto main = state.mainServers();
        if (!main.isEmpty()) {
            rows << textRow(ServerSheetRow::Kind::section, QStringLiteral("Страны"));
            appendChoosable(rows, state, main);
        }
        const auto extra = state.extraServers();
        if (!extra.isEmpty()) {
            rows << textRow(ServerSheetRow::Kind::section, QStringLiteral("Запасные протоколы"),
                QStringLiteral("Если обычное подключение работает плохо или медленно"));
            appendChoosable(rows, state, extra);
        }
    }
    // Asks about all servers, not about the rows made so far: outside whitelist mode the automatic
    // row is already there and the note follows it. In whitelist mode, with servers known but none
    // for the bypass, the result is an empty list.
    if (state.servers().isEmpty())
        rows << textRow(ServerSheetRow::Kind::note, QStringLiteral("Список серверов появится после входа"));
    return rows;
}

} // namespace corvane
