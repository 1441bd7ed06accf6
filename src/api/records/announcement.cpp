/*
 * Reads a service message from JSON; id, title and body are all required and passed in the order
 * the struct declares them.
 */
#include "api/records/announcement.h"

#include "api/json_fields.h"

namespace corvane {

Announcement Announcement::fromJson(const nlohmann::ordered_json &json)
{
    const auto &object = json::object(json, "announcement");
    return Announcement { json::requiredInteger(object, "id"), json::requiredText(object, "title"),
        json::requiredText(object, "body") };
}

} // namespace corvane
