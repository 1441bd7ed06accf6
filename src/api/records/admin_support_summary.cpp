/*
 * Reads the support desk's ticket counters, each 0 when left out.
 */
#include "api/records/admin_support_summary.h"

#include "api/json_fields.h"

namespace corvane {

AdminSupportSummary AdminSupportSummary::fromJson(const nlohmann::ordered_json &json)
{
    const auto &object = json::object(json, "summary");
    // Filled by position, so the order must stay that of the struct's fields.
    return AdminSupportSummary { json::truncatedOr(object, "in_progress", 0), json::truncatedOr(object, "open", 0),
        json::truncatedOr(object, "unread", 0) };
}

} // namespace corvane
