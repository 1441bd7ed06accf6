#pragma once

#include "api/json_text.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace corvane {

// One message of a support thread.
struct SupportMessage {
    bool fromAdmin = false;
    QString author;
    QString text;
    // The service's name of the attached picture.
    std::optional<QString> image;
    QDateTime createdAt;

    // `receivedAt` stands in for a date that cannot be read.
    static SupportMessage fromJson(const Json &json, const QDateTime &receivedAt);
};

} // namespace corvane
