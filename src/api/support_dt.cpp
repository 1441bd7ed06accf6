/*
 * Reads a support date, falling back to the arrival time.
 */
#include "api/support_dt.h"

#include "api/json_fields.h"

namespace corvane {

QDateTime parseSupportTime(const Json &object, const char *key, const QDateTime &receivedAt)
{
    // Null or absent becomes empty text, which fails to parse and so takes the same path as a bad
    // date.
    const QDateTime parsed = QDateTime::fromString(json::textOr(object, key, QString()), Qt::ISODateWithMs);
    if (!parsed.isValid())
        return receivedAt.toLocalTime();
    return parsed.toLocalTime();
}

} // namespace corvane
