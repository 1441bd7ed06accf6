#pragma once

#include "screens/support/support_ticket_tile.h"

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

    const QList<SupportTicketTile> &tiles() const { return m_tiles; }
    // `now` decides which update times read as today.
    void setTickets(const QList<SupportTicket> &tickets, const QDateTime &now);

private:
    bool m_showEmail;
    QList<SupportTicketTile> m_tiles;
};

} // namespace corvane
