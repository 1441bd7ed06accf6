/*
 * Words the time since someone was last seen, rounding down to whole minutes, hours or days.
 */
#include "screens/corp/corp_ago.h"

namespace corvane {

QString ago(const QDateTime &lastSeen, const QDateTime &now)
{
    const qint64 seconds = lastSeen.secsTo(now);
    const qint64 minutes = seconds / 60;
    const qint64 hours = seconds / 3600;
    // Also covers a `lastSeen` later than `now`, where the difference is negative.
    if (minutes < 2)
        return QStringLiteral("только что");
    if (minutes < 60)
        return QStringLiteral("%1 мин назад").arg(minutes);
    // 47 hours read "1 дн назад".
    if (hours > 23)
        return QStringLiteral("%1 дн назад").arg(seconds / 86400);
    return QStringLiteral("%1 ч назад").arg(hours);
}

} // namespace corvane
