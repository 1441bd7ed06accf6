#pragma once

#include "api/json_text.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace corvane {

// One support ticket, as listed or as the head of its thread.
struct SupportTicket {
    qint64 id = 0;
    QString subject;
    QString status = QStringLiteral("open");
    // Replies from support the user has not seen yet.
    qint64 unread = 0;
    QDateTime updatedAt;
    QString lastText;
    bool lastFromAdmin = false;
    // The owner's e-mail, for the staff's desk.
    std::optional<QString> email;

    // `receivedAt` stands in for a date that cannot be read.
    static SupportTicket fromJson(const Json &json, const QDateTime &receivedAt);
};

} // namespace corvane
