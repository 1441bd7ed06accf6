/*
 * Reads the unread count and the push topic; the topic field is filled from the member named
 * "push_topic".
 */
#include "api/records/support_summary.h"

#include "api/json_fields.h"

namespace corvane {

SupportSummary SupportSummary::fromJson(const nlohmann::ordered_json &json)
{
    const auto &object = json::object(json, "summary");
    return SupportSummary { json::textOr(object, "push_topic", QString()), json::truncatedOr(object, "unread", 0) };
}

} // namespace corvane
