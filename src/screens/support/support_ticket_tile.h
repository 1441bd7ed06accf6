#pragma once

#include "api/records/support_ticket.h"

#include <QDateTime>
#include <QString>

namespace corvane {

// What one ticket's tile in a list shows, for the user's list and the staff's
// desk alike. The id and subject are what a tap opens the ticket with.
struct SupportTicketTile {
    qint64 id = 0;
    QString subject;
    QString title;
    // "#12 · Тема", only on the staff's desk, which names tickets by owner.
    QString secondRow;
    bool secondRowShown = false;
    QString lastLine;
    QString time;
    // Support has written something the user has not seen: a marked tile.
    bool unread = false;
    QString statusLabel;
    // A CvTheme colour property name.
    QString statusColor;
};

// What names a ticket to its owner, in the list and on its own page: its
// subject, or its number when it went without one ("Другое" or no chip).
QString supportTicketTitle(qint64 id, const QString &subject);

// `showEmail` titles the tile by the owner's e-mail (the staff's desk);
// `now` decides whether the update time reads as today.
SupportTicketTile supportTicketTile(const SupportTicket &ticket, bool showEmail, const QDateTime &now);

} // namespace corvane
