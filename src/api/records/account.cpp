/*
 * Builds the account record from JSON and answers questions about its expiry. The time is passed
 * in by the caller, so isActive() and msecsLeft() agree only when given the same moment.
 */
#include "api/records/account.h"

#include "api/json_fields.h"

#include <QtNumeric>

#include <limits>

namespace corvane {

Account Account::fromJson(const nlohmann::ordered_json &json)
{
    const auto &object = json::object(json, "me");
    Account account;
    account.email = json::optionalText(object, "email");
    account.status = json::requiredText(object, "status");
    // The expiry is whole seconds since the epoch; 5.0 is refused here, while the device counts
    // below cut fractions off.
    if (const auto seconds = json::optionalInteger(object, "expire")) {
        account.expire = QDateTime::fromSecsSinceEpoch(*seconds);
        // Seconds beyond what QDateTime can hold give an invalid date, which the comparisons below
        // could not use.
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
    // An account expiring exactly now is no longer active, and one without an expiry depends on
    // its status alone.
    return status == QStringLiteral("active") && (!expire || *expire > now);
}

std::optional<qint64> Account::msecsLeft(const QDateTime &now) const
{
    if (!expire)
        return std::nullopt;
    // The service may send dates at the far ends of the range, which lie
    // further apart than 64 bits of milliseconds hold: saturate, never wrap.
    qint64 left = 0;
    if (qSubOverflow(expire->toMSecsSinceEpoch(), now.toMSecsSinceEpoch(), &left))
        return *expire > now ? std::numeric_limits<qint64>::max() : std::numeric_limits<qint64>::min();
    // An expiry 1.5 seconds in the past gives -1500.
    return left;
}

} // namespace corvane
