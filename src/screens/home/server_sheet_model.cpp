/*
 * Turns the application state into a list model for the server sheet and carries the user's choice
 * back to it. AppState::changed leads to rebuild(), which computes a full new set of rows and
 * either refreshes them in place or resets the model. While the sheet is open a timer asks the
 * state for quiet delay measurements, and their results return by the same signal. choose() hands
 * the picked server to the state, stops the timer and asks the sheet to close.
 */
#include "screens/home/server_sheet_model.h"

#include "common/detached.h"
#include "platform/desktop.h"
#include "screens/home/home_log.h"
#include "state/app_state.h"

#include <algorithm>

namespace corvane {

namespace {

QString kindName(ServerSheetRow::Kind kind)
{
    switch (kind) {
    case ServerSheetRow::Kind::automatic:
        return QStringLiteral("automatic");
    case ServerSheetRow::Kind::section:
        return QStringLiteral("section");
    case ServerSheetRow::Kind::server:
        return QStringLiteral("server");
    case ServerSheetRow::Kind::note:
        break;
    }
    return QStringLiteral("note");
}

// Passing both ends of both lists makes a difference in length count as a mismatch, so a server
// added at the end is noticed too.
bool sameSlots(const QList<ServerSheetRow> &a, const QList<ServerSheetRow> &b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
        [](const ServerSheetRow &x, const ServerSheetRow &y) { return x.sameSlot(y); });
}

} // namespace

ServerSheetModel::ServerSheetModel(HomeContext context, QObject *parent)
    : QAbstractListModel(parent)
    , m_context(context)
    , m_rows(serverSheetRows(context.state))
    , m_passes(context.clock)
{
    connect(&m_context.state, &AppState::changed, this, &ServerSheetModel::rebuild);
}

int ServerSheetModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant ServerSheetModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const ServerSheetRow &row = m_rows.at(index.row());
    switch (role) {
    case KindRole:
        return kindName(row.kind);
    case TitleRole:
        return row.title;
    case SubtitleRole:
        return row.subtitle;
    case FlagRole:
        return row.flag;
    case TappableRole:
        return row.tappable;
    case MarkedRole:
        return row.marked;
    case PingSpinnerRole:
        return row.ping.spinner;
    case PingTextRole:
        return row.ping.text;
    case PingColorRole:
        return row.ping.color;
    default:
        return {};
    }
}

QHash<int, QByteArray> ServerSheetModel::roleNames() const
{
    return { { KindRole, "kind" }, { TitleRole, "title" }, { SubtitleRole, "subtitle" }, { FlagRole, "flag" },
        { TappableRole, "tappable" }, { MarkedRole, "marked" }, { PingSpinnerRole, "pingSpinner" },
        { PingTextRole, "pingText" }, { PingColorRole, "pingColor" } };
}

bool ServerSheetModel::whitelistMode() const
{
    return m_context.state.whitelistMode();
}

QString ServerSheetModel::explanation() const
{
    return whitelistExplanation(m_context.state);
}

void ServerSheetModel::rebuild()
{
    auto rows = serverSheetRows(m_context.state);
    // Delay updates arrive every few seconds; keeping the rows in place keeps
    // the list's scroll position and its delegates.
    if (sameSlots(rows, m_rows)) {
        // A new delay, mark or title keeps kind and link, so the same slots take the new values; a
        // server swapped for another has a different link and goes to the reset below.
        m_rows = std::move(rows);
        // An empty list has no last row to name in the signal.
        if (!m_rows.isEmpty())
            Q_EMIT dataChanged(index(0), index(int(m_rows.size()) - 1));
    } else {
        beginResetModel();
        m_rows = std::move(rows);
        endResetModel();
    }
    Q_EMIT changed();
}

void ServerSheetModel::open()
{
    if (m_passes.isActive())
        return;
    AppState &state = m_context.state;
    // The callback captures the state rather than this model, which the sheet may destroy while a
    // measurement runs.
    m_passes.start(quietPassPeriod,
        [&state] { runDetached(state.measurePings(true, true), lcHome(), "quiet delay measurement"); });
    Q_EMIT changed();
}

void ServerSheetModel::close()
{
    if (!m_passes.isActive())
        return;
    m_passes.stop();
    Q_EMIT changed();
}

void ServerSheetModel::choose(int row)
{
    if (row < 0 || row >= m_rows.size() || !m_rows.at(row).tappable)
        return;
    const ServerSheetRow &chosen = m_rows.at(row);
    // Stays unset for the automatic row. A server's link is copied out because selecting may
    // change the state and rebuild m_rows, which would leave the reference above dangling.
    std::optional<QString> link;
    if (chosen.kind == ServerSheetRow::Kind::server)
        link = chosen.link;
    m_context.desktop.hapticFeedback();
    // The choice runs on by itself (a reconnect can take seconds); the sheet
    // may be destroyed by the close request, so that comes last.
    runDetached(m_context.state.selectServer(link), lcHome(), "server choice");
    close();
    Q_EMIT closeRequested();
}

bool ServerSheetModel::closesAfterPull(qreal pull, qreal panelHeight) const
{
    // A panel 600 px high closes from 150 px on; at 200 px a quarter is only 50, so the 80 px
    // minimum decides.
    return pull >= std::max(closingPullMin, closingPullShare * panelHeight);
}

} // namespace corvane
