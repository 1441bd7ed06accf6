/*
 * Reads the records of a corporate account: its seat totals, an employee account and a signed-in
 * device. Ids and device dates are required, while names and counters have fallbacks, so a sparse
 * answer still gives a usable row. Device dates go through parseUtc, which throws on unreadable
 * text instead of putting another time in its place.
 */
#include "api/records/corp.h"

#include "api/json_fields.h"
#include "api/utc.h"

namespace corvane {

CorpInfo CorpInfo::fromJson(const nlohmann::ordered_json &json)
{
    const auto &object = json::object(json, "corp");
    return CorpInfo { json::truncatedOr(object, "seats", 0), json::truncatedOr(object, "employees", 0),
        json::truncatedOr(object, "employee_devices", 0) };
}

CorpWard CorpWard::fromJson(const nlohmann::ordered_json &json)
{
    const auto &object = json::object(json, "ward");
    CorpWard ward;
    ward.id = json::requiredTruncated(object, "id");
    ward.title = json::textOr(object, "title", QString());
    ward.email = json::textOr(object, "email", QString());
    ward.devicesUsed = json::truncatedOr(object, "devices_used", 0);
    ward.devicesLimit = json::truncatedOr(object, "devices_limit", 0);
    ward.owned = json::isTrue(object, "owned");
    // An absent status stays none, and isDisabled() is then false.
    ward.status = json::optionalText(object, "status");
    return ward;
}

CorpDevice CorpDevice::fromJson(const nlohmann::ordered_json &json)
{
    const auto &object = json::object(json, "device");
    CorpDevice device;
    device.id = json::requiredTruncated(object, "id");
    // Gives a device without a name a label to be listed under.
    device.name = json::textOr(object, "name", QStringLiteral("Устройство"));
    // Not kept, but a device the service cannot date is not a real one.
    parseUtc(json::requiredText(object, "created_at"));
    // A time without a zone counts as UTC: 10:00 stays 10:00 UTC whatever the local zone.
    device.lastSeen = parseUtc(json::requiredText(object, "last_seen"));
    return device;
}

} // namespace corvane
