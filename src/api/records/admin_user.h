#pragma once

#include <QDateTime>
#include <QString>

#include <nlohmann/json.hpp>

#include <optional>

namespace corvane {

// One account as the users search lists it.
struct AdminUser {
    qint64 id = 0;
    std::optional<QString> email;
    std::optional<qint64> telegramId;
    // The account's name on the back-end: the last resort for naming it.
    QString marzbanUsername;
    QDateTime createdAt;
    // "active", "disabled", "expired", "limited" or another value.
    std::optional<QString> status;
    // None: no end date.
    std::optional<QDateTime> expire;
    // Bytes.
    qint64 usedTraffic = 0;
    std::optional<QDateTime> onlineAt;
    qint64 paidTotalRub = 0;
    qint64 devicesUsed = 0;
    // The limit in force.
    qint64 devicesLimit = 0;
    // Present only when a personal limit replaces the plan's.
    std::optional<qint64> devicesOverride;

    bool isDisabled() const { return status == QStringLiteral("disabled"); }
    static AdminUser fromJson(const nlohmann::ordered_json &json);
};

} // namespace corvane
