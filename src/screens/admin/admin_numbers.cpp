/*
 * Writes doubles and shares as text, rounding only in the last step.
 */
#include "screens/admin/admin_numbers.h"

#include <QLocale>

#include <cmath>

namespace corvane {

QString shortestDecimal(double value)
{
    QString text = QString::number(value, 'f', QLocale::FloatingPointShortest);
    // Whole numbers come back without a point and get one here; infinities and NaN are left as
    // they are.
    if (std::isfinite(value) && !text.contains(u'.'))
        text += QStringLiteral(".0");
    return text;
}

QString oneDecimal(double value)
{
    return QString::number(value, 'f', 1);
}

// A total of zero returns before the division; 3 of 8 gives 37.5%.
QString conversionText(qint64 usersPaid, qint64 usersTotal)
{
    if (usersTotal == 0)
        return QStringLiteral("—");
    return oneDecimal(double(usersPaid) * 100.0 / double(usersTotal)) + u'%';
}

qint64 percentOf(double fraction)
{
    return std::llround(fraction * 100.0);
}

} // namespace corvane
