/*
 * Builds the list of period choices; a `current` that is none of the three leaves every entry
 * unmarked.
 */
#include "screens/admin/admin_periods.h"

namespace corvane {

QVariantList periodChoices(int current)
{
    QVariantList entries;
    for (int days : { 7, 30, 90 }) {
        entries << QVariantMap { { "days", days }, { "text", QString::number(days) + QStringLiteral(" дней") },
            { "current", days == current } };
    }
    return entries;
}

} // namespace corvane
