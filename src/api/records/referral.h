#pragma once

#include <QString>

#include <nlohmann/json.hpp>

namespace corvane {

// The user's side of the invitation programme: both sides get bonus days
// once an invited friend first pays.
struct Referral {
    QString code;
    QString link;
    qint64 bonusDays = 14;
    qint64 invited = 0;
    qint64 paid = 0;
    qint64 earnedDays = 0;

    static Referral fromJson(const nlohmann::ordered_json &json);
};

} // namespace corvane
