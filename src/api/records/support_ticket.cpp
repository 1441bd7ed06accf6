/*
 * Reads one support ticket, on its own or as the head of a thread. Only the id is required;
 * missing texts and counters take defaults, so a sparse ticket can still be listed.
 */
#include "api/records/support_ticket.h"

#include "api/json_fields.h"
#include "api/support_dt.h"

namespace corvane {

SupportTicket SupportTicket::fromJson(const Json &json, const QDateTime &receivedAt)
{
    const auto &object = json::object(json, "ticket");
    SupportTicket ticket;
    ticket.id = json::requiredTruncated(object, "id");
    ticket.subject = json::textOr(object, "subject", QString());
    // A ticket without a status counts as open, matching the field's own default.
    ticket.status = json::textOr(object, "status", QStringLiteral("open"));
    ticket.unread = json::truncatedOr(object, "unread", 0);
    // Null, absent or unreadable gives the arrival time, so such a ticket looks just updated.
    ticket.updatedAt = parseSupportTime(object, "updated_at", receivedAt);
    ticket.lastText = json::textOr(object, "last_text", QString());
    ticket.lastFromAdmin = json::isTrue(object, "last_from_admin");
    ticket.email = json::optionalText(object, "email");
    // Only checked: the screens name statuses themselves.
    json::optionalText(object, "status_ru");
    return ticket;
}

} // namespace corvane
