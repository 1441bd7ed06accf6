/*
 * Writes moments as text in local time; the short form converts first, so a moment near midnight
 * falls on the local day.
 */
#include "screens/admin/admin_dates.h"

namespace corvane {

QString adminShortDate(const QDateTime &moment)
{
    const QDate day = moment.toLocalTime().date();
    return day.toString(QStringLiteral("dd.MM.")) + QString::number(day.year() % 100);
}

QString adminLongDate(qint64 unixSeconds)
{
    return QDateTime::fromSecsSinceEpoch(unixSeconds).toString(QStringLiteral("dd.MM.yyyy HH:mm"));
}

} // namespace corvane
