#pragma once

#include <QList>
#include <QString>

#include <utility>

namespace corvane {

// One line of a titled list of horizontal bars: the label, how full its bar
// is (0 to 1) and the text at its right, count + " · " + percent + "%".
struct BarLine {
    QString label;
    double fill = 0;
    QString figure;
};

// The lines of a bar list over (label, count) rows, in their order. Bars
// are measured against the largest count (at least 1), percentages against
// the sum (a sum of 0 counts as 1). No rows give no lines, and the list
// then shows nothing at all, title included.
QList<BarLine> barLines(const QList<std::pair<QString, qint64>> &rows);

// A gauge of the main server: how full it is and its colour role.
struct Gauge {
    double fill = 0;
    QString colorRole;
};

// value ÷ maximum clamped to 0..1; a quotient that is not a number or is
// infinite (a total of 0) reads as full. Green below 0.6, amber below 0.85,
// red from there.
Gauge gauge(double value, double maximum = 1.0);

// The height of one day's bar in the overview chart, 2 to 90 units.
double chartBarHeight(qint64 value, qint64 maximum);

// The height of one day's bar in the new-installs chart, 4 to 84 units;
// `maximum` is at least 1.
double installsBarHeight(double value, double maximum);

} // namespace corvane
