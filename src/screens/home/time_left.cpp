/*
 * Turns a span in milliseconds into a short Russian label, cutting off the remainder, so 47 hours
 * reads as one day.
 */
#include "screens/home/time_left.h"

namespace corvane {

namespace {

constexpr qint64 kHourMs = 60 * 60 * 1000;
constexpr qint64 kDayMs = 24 * kHourMs;

} // namespace

QString formatLeft(qint64 msecs)
{
    const qint64 days = msecs / kDayMs;
    if (days >= 1)
        return QString::number(days) + QStringLiteral(" дн.");
    const qint64 hours = msecs / kHourMs;
    // Zero and negative spans end up here too.
    if (hours < 1)
        return QStringLiteral("меньше часа");
    return QString::number(hours) + QStringLiteral(" ч.");
}

} // namespace corvane
