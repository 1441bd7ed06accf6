#pragma once

#include "demo_http.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace corvane {

struct DemoState;
struct DemoTicket;

// What the user's and the staff's sides of support share: the JSON shapes
// of tickets and threads, and how a message is checked and kept.
DemoJson ticketAnswer(const DemoTicket &ticket);
DemoJson threadAnswer(const DemoTicket &ticket);

// What a new message or ticket body carries, checked; `error` set instead
// when it is not acceptable.
struct MessageInput {
    QString text;
    std::optional<QByteArray> picture;
    std::optional<DemoResponse> error;
};

MessageInput readMessage(const DemoJson &body);

// Appends a message to `ticket`, keeping its picture under a fresh name the
// sender cannot choose.
void appendMessage(
    DemoState &state, DemoTicket &ticket, const QString &author, bool fromAdmin, const MessageInput &input);

} // namespace corvane
