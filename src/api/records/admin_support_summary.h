#pragma once

#include <QtGlobal>

#include <nlohmann/json.hpp>

namespace corvane {

// Ticket counters of the staff's support desk.
struct AdminSupportSummary {
    qint64 inProgress = 0;
    qint64 open = 0;
    qint64 unread = 0;

    static AdminSupportSummary fromJson(const nlohmann::ordered_json &json);
};

} // namespace corvane
