/*
 * Composes a list tile from a ticket record, taking its time text from supportTime and its chip
 * from supportStatusLook. The flag showEmail picks between two layouts, titled by e-mail or by
 * subject.
 */
#include "screens/support/support_ticket_tile.h"

#include "screens/support/support_status.h"
#include "screens/support/support_time.h"

namespace corvane {

QString supportTicketTitle(qint64 id, const QString &subject)
{
    // A subject of spaces counts as missing: id 12 gives "Обращение №12". Other subjects keep
    // their outer spaces.
    if (subject.trimmed().isEmpty())
        return QStringLiteral("Обращение №%1").arg(id);
    return subject;
}

SupportTicketTile supportTicketTile(const SupportTicket &ticket, bool showEmail, const QDateTime &now)
{
    SupportTicketTile tile;
    tile.id = ticket.id;
    tile.subject = ticket.subject;
    if (showEmail) {
        const QString email = ticket.email.value_or(QString());
        tile.title = email.isEmpty() ? QStringLiteral("—") : email;
        // Both values go in with one arg call, so a "%1" typed in the subject stays as text.
        tile.secondRow = QStringLiteral("#%1 · %2").arg(QString::number(ticket.id), ticket.subject);
        tile.secondRowShown = true;
    } else {
        tile.title = supportTicketTitle(ticket.id, ticket.subject);
    }
    tile.lastLine = ticket.lastFromAdmin ? QStringLiteral("Поддержка: ") + ticket.lastText : ticket.lastText;
    tile.time = supportTime(ticket.updatedAt, now);
    tile.unread = ticket.unread >= 1;
    const SupportStatusLook look = supportStatusLook(ticket.status);
    tile.statusLabel = look.label;
    tile.statusColor = look.colorRole;
    return tile;
}

} // namespace corvane
