#include "api/records/account.h"

#include "api/json_fields.h"

namespace corvane {

Account Account::fromJson(const nlohmann::ordered_json &json)
{
    const auto &object = json::object(json, "me");
    Account account;
    account.email = json::optionalText(object, "email");
    account.status = json::requiredText(object, "status");
    if (const auto seconds = json::optionalInteger(object, "expire")) {
        account.expire = QDateTime::fromSecsSinceEpoch(*seconds);
        if (!account.expire->isValid())
            json::malformed("expire");
    }
    account.subscriptionUrl = json::requiredText(object, "subscription_url");
    account.isAdmin = json::booleanOr(object, "is_admin", false);
    account.devicesUsed = json::truncatedOr(object, "devices_used", 0);
    account.devicesLimit = json::truncatedOr(object, "devices_limit", 0);
    return account;
}

bool Account::isActive(const QDateTime &now) const
{
    return status == QStringLiteral("active") && (!expire || *expire > now);
}

std::optional<qint64> Account::msecsLeft(const QDateTime &now) const
{
    if (!expire)
        return std::nullopt;
    return now.msecsTo(*expire);
}

} // namespace corvane
