#pragma once

#include <QString>

#include <nlohmann/json.hpp>

namespace corvane {

// A company's request for a corporate plan.
struct AdminLead {
    qint64 id = 0;
    QString company;
    // Taxpayer number; may be empty.
    QString inn;
    QString contactName;
    QString email;
    QString phone;
    qint64 devices = 0;
    QString comment;
    // "new", "in_work", "done" or another value.
    QString status;
    // Unix seconds.
    qint64 createdAt = 0;

    static AdminLead fromJson(const nlohmann::ordered_json &json);
};

} // namespace corvane
