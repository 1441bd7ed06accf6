#pragma once

#include <QDateTime>
#include <QString>

#include <nlohmann/json.hpp>

#include <optional>

namespace corvane {

// The signed-in user's account, as "/me" describes it.
struct Account {
    std::optional<QString> email;
    QString status;
    std::optional<QDateTime> expire;
    QString subscriptionUrl;
    bool isAdmin = false;
    qint64 devicesUsed = 0;
    qint64 devicesLimit = 0;

    // Throws ApiFormatError when a required key is missing or mistyped.
    static Account fromJson(const nlohmann::ordered_json &json);

    bool isActive(const QDateTime &now) const;
    // Negative once expired; empty without an expiry.
    std::optional<qint64> msecsLeft(const QDateTime &now) const;
};

} // namespace corvane
