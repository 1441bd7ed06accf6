/*
 * Builds a day count in Russian, choosing the noun form from the last digits.
 */
#include "screens/referral/referral_days.h"

namespace corvane {

QString days(qint64 n)
{
    const qint64 lastDigit = n % 10;
    const qint64 lastTwo = n % 100;
    QString word;
    // 21 and 101 match here; 11 falls through to the next branch.
    if (lastDigit == 1 && lastTwo != 11)
        word = QStringLiteral("день");
    else if (lastDigit == 0 || lastDigit == 1 || lastDigit >= 5 || (lastTwo >= 12 && lastTwo <= 14))
        word = QStringLiteral("дней");
    else
        word = QStringLiteral("дня");
    return QString::number(n) + QLatin1Char(' ') + word;
}

} // namespace corvane
