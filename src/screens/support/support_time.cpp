/*
 * Formats a moment as a clock time or a short Russian date, depending on whether it shares a local
 * day with now.
 */
#include "screens/support/support_time.h"

#include <array>

namespace corvane {

namespace {

// Genitive abbreviations, as a date reads in Russian ("1 мая").
constexpr std::array<const char16_t *, 12> kMonths { u"янв", u"фев", u"мар", u"апр", u"мая", u"июн", u"июл", u"авг",
    u"сен", u"окт", u"ноя", u"дек" };

} // namespace

QString supportTime(const QDateTime &t, const QDateTime &now)
{
    const QDateTime local = t.toLocalTime();
    const QString clock = local.toString(QStringLiteral("HH:mm"));
    if (local.date() == now.toLocalTime().date())
        return clock;
    // Months count from 1 and the table from 0, so March (3) reads entry 2. The year is left out.
    return QStringLiteral("%1 %2, %3")
        .arg(local.date().day())
        .arg(QString::fromUtf16(kMonths[std::size_t(local.date().month() - 1)]), clock);
}

} // namespace corvane
