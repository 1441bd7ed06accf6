#pragma once

#include <QString>

#include <nlohmann/json.hpp>

#include <optional>

namespace corvane {

// One recorded consent or refusal of a user.
struct AdminConsent {
    QString email;
    // "pd", "marketing", "autorenew" or another value.
    QString kind;
    // True for a consent, false for a refusal.
    bool granted = false;
    QString docVersion;
    std::optional<QString> source;
    std::optional<QString> ip;
    // Unix seconds.
    std::optional<qint64> createdAt;

    static AdminConsent fromJson(const nlohmann::ordered_json &json);
};

} // namespace corvane
