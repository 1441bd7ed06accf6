/*
 * Serves tickets to a view as rows, building tiles from the stored tickets on demand rather than
 * caching them. setTickets replaces the tickets together with the moment they are judged against,
 * and both data and tiles read that pair. A time that reads as today therefore keeps doing so
 * until the next setTickets, even past midnight.
 */
#include "screens/support/support_ticket_list_model.h"

#include <algorithm>

namespace corvane {

SupportTicketListModel::SupportTicketListModel(bool showEmail, QObject *parent)
    : QAbstractListModel(parent)
    , m_showEmail(showEmail)
{
}

int SupportTicketListModel::rowCount(const QModelIndex &parent) const
{
    // A valid parent is itself a row, and rows of a flat list have no children.
    return parent.isValid() ? 0 : int(m_tickets.size());
}

QVariant SupportTicketListModel::data(const QModelIndex &index, int role) const
{
    // Turns away foreign, out-of-range and nested indexes, which at() below would not survive.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const SupportTicketTile tile = supportTicketTile(m_tickets.at(index.row()), m_showEmail, m_now);
    switch (role) {
    case TicketIdRole:
        return tile.id;
    case SubjectRole:
        return tile.subject;
    case TitleRole:
        return tile.title;
    case SecondRowRole:
        return tile.secondRow;
    case SecondRowShownRole:
        return tile.secondRowShown;
    case LastLineRole:
        return tile.lastLine;
    case TimeRole:
        return tile.time;
    case UnreadRole:
        return tile.unread;
    case StatusLabelRole:
        return tile.statusLabel;
    case StatusColorRole:
        return tile.statusColor;
    default:
        return {};
    }
}

QHash<int, QByteArray> SupportTicketListModel::roleNames() const
{
    return { { TicketIdRole, "ticketId" }, { SubjectRole, "subject" }, { TitleRole, "title" },
        { SecondRowRole, "secondRow" }, { SecondRowShownRole, "secondRowShown" }, { LastLineRole, "lastLine" },
        { TimeRole, "time" }, { UnreadRole, "unread" }, { StatusLabelRole, "statusLabel" },
        { StatusColorRole, "statusColor" } };
}

QList<SupportTicketTile> SupportTicketListModel::tiles() const
{
    QList<SupportTicketTile> tiles;
    tiles.reserve(m_tickets.size());
    for (const SupportTicket &ticket : m_tickets)
        tiles.append(supportTicketTile(ticket, m_showEmail, m_now));
    return tiles;
}

void SupportTicketListModel::setTickets(const QList<SupportTicket> &tickets, const QDateTime &now)
{
    // A reload usually brings the same tickets with news in them; updating
    // the rows in place keeps the list where the user scrolled it.
    const bool sameRows = std::equal(m_tickets.begin(), m_tickets.end(), tickets.begin(), tickets.end(),
        [](const SupportTicket &a, const SupportTicket &b) { return a.id == b.id; });
    // Same ids in the same order; a different length counts as a difference, while two empty lists
    // match.
    if (sameRows) {
        m_tickets = tickets;
        m_now = now;
        // An empty list has no first or last index to report.
        if (!m_tickets.isEmpty())
            Q_EMIT dataChanged(index(0), index(int(m_tickets.size()) - 1));
        return;
    }
    // Rows came, went or moved, so the view must drop its indexes; the data may change only
    // between the two calls.
    beginResetModel();
    m_tickets = tickets;
    m_now = now;
    endResetModel();
}

} // namespace corvane
