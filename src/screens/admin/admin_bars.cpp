/*
 * Turns counts and ratios into bar sizes, captions and colour roles for the panel; the functions
 * keep no state and depend only on their arguments.
 */
#include "screens/admin/admin_bars.h"

#include <algorithm>
#include <cmath>

namespace corvane {

// Counts of 30 and 10 give fills of 1.0 and 0.33 with figures of 75% and 25%. Each percentage is
// rounded alone, so they need not add up to 100: three equal rows show 33% each.
QList<BarLine> barLines(const QList<std::pair<QString, qint64>> &rows)
{
    qint64 total = 0;
    qint64 maximum = 1;
    for (const auto &row : rows) {
        total += row.second;
        maximum = std::max(maximum, row.second);
    }
    const double divisor = total == 0 ? 1.0 : double(total);
    QList<BarLine> lines;
    lines.reserve(rows.size());
    for (const auto &[label, count] : rows) {
        const qint64 percent = std::llround(double(count) * 100.0 / divisor);
        lines.append({ label, double(count) / double(maximum),
            QString::number(count) + QStringLiteral(" · ") + QString::number(percent) + u'%' });
    }
    return lines;
}

Gauge gauge(double value, double maximum)
{
    double fill = value / maximum;
    fill = std::isfinite(fill) ? std::clamp(fill, 0.0, 1.0) : 1.0;
    if (fill < 0.6)
        return { fill, QStringLiteral("success") };
    if (fill < 0.85)
        return { fill, QStringLiteral("warning") };
    return { fill, QStringLiteral("error") };
}

// The 2 units are a base that a day with no count keeps; half the maximum gives 44 + 2 = 46.
double chartBarHeight(qint64 value, qint64 maximum)
{
    return maximum > 0 ? double(value) * 88.0 / double(maximum) + 2.0 : 2.0;
}

// Here the base is 4 units, so half the maximum gives 40 + 4 = 44.
double installsBarHeight(double value, double maximum)
{
    return value * 80.0 / maximum + 4.0;
}

} // namespace corvane
