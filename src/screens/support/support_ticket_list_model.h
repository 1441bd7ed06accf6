#pragma once

#include "screens/support/support_ticket_tile.h"

#include <QDateTime>

#include <QAbstractListModel>
#include <QList>

namespace corvane {

// Tickets as tiles, in the order the service listed them.
class SupportTicketListModel : public QAbstractListModel {
    Q_OBJECT

public:
    enum Role {
        TicketIdRole = Qt::UserRole + 1,
        SubjectRole,
        TitleRole,
        SecondRowRole,
        SecondRowShownRole,
        LastLineRole,
        TimeRole,
        UnreadRole,
        StatusLabelRole,
        StatusColorRole,
    };

    // `showEmail`: tiles titled by the owner's e-mail, as on the staff's desk.
    explicit SupportTicketListModel(bool showEmail, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // Every row's tile, as the list would show it.
    QList<SupportTicketTile> tiles() const;
    // `now` decides which update times read as today.
    void setTickets(const QList<SupportTicket> &tickets, const QDateTime &now);

private:
    bool m_showEmail;
    // A tile is worked out only when the view asks for its row: the staff's
    // desk may list thousands of tickets.
    QList<SupportTicket> m_tickets;
    QDateTime m_now;
};

} // namespace corvane
