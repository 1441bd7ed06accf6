#pragma once

#include <QString>

#include <nlohmann/json.hpp>

namespace corvane {

// A message from the service to all users.
struct Announcement {
    qint64 id = 0;
    QString title;
    QString body;

    static Announcement fromJson(const nlohmann::ordered_json &json);
};

} // namespace corvane
