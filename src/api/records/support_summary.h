#pragma once

#include <QString>

#include <nlohmann/json.hpp>

namespace corvane {

// Unread support replies and the user's push topic.
struct SupportSummary {
    QString topic;
    qint64 unread = 0;

    static SupportSummary fromJson(const nlohmann::ordered_json &json);
};

} // namespace corvane
