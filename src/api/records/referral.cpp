/*
 * Reads the user's invitation figures. Values go in by position, in declaration order, and the
 * fallback of 14 bonus days repeats the default of bonusDays.
 */
#include "api/records/referral.h"

#include "api/json_fields.h"

namespace corvane {

Referral Referral::fromJson(const nlohmann::ordered_json &json)
{
    const auto &object = json::object(json, "referral");
    return Referral { json::textOr(object, "code", QString()), json::textOr(object, "link", QString()),
        json::truncatedOr(object, "bonus_days", 14), json::truncatedOr(object, "invited", 0),
        json::truncatedOr(object, "paid", 0), json::truncatedOr(object, "earned_days", 0) };
}

} // namespace corvane
