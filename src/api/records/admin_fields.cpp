#include "api/records/admin_fields.h"

#include "api/json_fields.h"

namespace corvane::json {

namespace {

bool isPresent(const Json &object, const char *key)
{
    const auto it = object.find(key);
    return it != object.end() && !it->is_null();
}

QDateTime moment(qint64 seconds, const char *key)
{
    // Kept in UTC: working out the local offset of every date of a long
    // answer took most of reading it, and the screens show the few dates on
    // screen in local time themselves. Beyond the range of a date-time the
    // seconds cannot be a real moment.
    const QDateTime time = QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC);
    if (!time.isValid())
        malformed(key);
    return time;
}

} // namespace

std::optional<qint64> optionalTruncated(const Json &object, const char *key)
{
    if (!isPresent(object, key))
        return std::nullopt;
    return requiredTruncated(object, key);
}

std::optional<double> optionalReal(const Json &object, const char *key)
{
    if (!isPresent(object, key))
        return std::nullopt;
    return requiredReal(object, key);
}

bool requiredBoolean(const Json &object, const char *key)
{
    const auto it = object.find(key);
    if (it == object.end() || !it->is_boolean())
        malformed(key);
    return it->get<bool>();
}

QDateTime requiredMoment(const Json &object, const char *key)
{
    return moment(requiredInteger(object, key), key);
}

std::optional<QDateTime> optionalMoment(const Json &object, const char *key)
{
    const auto seconds = optionalInteger(object, key);
    if (!seconds)
        return std::nullopt;
    return moment(*seconds, key);
}

} // namespace corvane::json
