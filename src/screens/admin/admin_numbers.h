#pragma once

#include <QString>

namespace corvane {

// Numbers as the panel writes them (a point as the separator everywhere).

// The shortest text that reads back as the same double, with at least one
// digit after the point: 3 → "3.0", 3.25 → "3.25".
QString shortestDecimal(double value);

// Fixed-point with exactly one decimal: 12 → "12.0", 42.857 → "42.9".
QString oneDecimal(double value);

// The share of paying users, "42.9%", or "—" while there are no users.
QString conversionText(qint64 usersPaid, qint64 usersTotal);

// A whole percentage, halves away from zero: 0.375 → 38.
qint64 percentOf(double fraction);

} // namespace corvane
