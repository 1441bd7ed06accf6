/*
 * Reads one account found by the users search. The id, back-end name and creation date are
 * required, the usage, payment and device counters fall back to 0, and the rest stays none when
 * missing. Dates arrive as Unix seconds and are held in UTC.
 */
#include "api/records/admin_user.h"

#include "api/json_fields.h"
#include "api/records/admin_fields.h"

namespace corvane {

AdminUser AdminUser::fromJson(const nlohmann::ordered_json &json)
{
    const auto &object = json::object(json, "user");
    AdminUser user;
    user.id = json::requiredInteger(object, "id");
    user.email = json::optionalText(object, "email");
    user.telegramId = json::optionalInteger(object, "telegram_id");
    user.marzbanUsername = json::requiredText(object, "marzban_username");
    user.createdAt = json::requiredMoment(object, "created_at");
    user.status = json::optionalText(object, "status");
    // A 0 is not "no end date": it reads as the start of 1970, an end long past.
    user.expire = json::optionalMoment(object, "expire");
    user.usedTraffic = json::truncatedOr(object, "used_traffic", 0);
    user.onlineAt = json::optionalMoment(object, "online_at");
    user.paidTotalRub = json::truncatedOr(object, "paid_total_rub", 0);
    user.devicesUsed = json::truncatedOr(object, "devices_used", 0);
    user.devicesLimit = json::truncatedOr(object, "devices_limit", 0);
    // None must stay apart from 0, which would be a personal limit.
    user.devicesOverride = json::optionalTruncated(object, "devices_override");
    return user;
}

} // namespace corvane
