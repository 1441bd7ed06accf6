#pragma once

#include "api/json_text.h"
#include "api/records/support_message.h"
#include "api/records/support_ticket.h"

#include <QList>

#include <optional>

namespace corvane {

// A ticket with its messages, as the user and the staff's desk see it.
struct SupportThread {
    SupportTicket ticket;
    QList<SupportMessage> messages;
    // The diagnostics report sent with the ticket: always a JSON object.
    Json diagnostics = Json::object();
    // Facts about the ticket's owner, for the staff's desk.
    std::optional<Json> user;

    // `receivedAt` stands in for a date that cannot be read.
    static SupportThread fromJson(const Json &json, const QDateTime &receivedAt);
};

} // namespace corvane
