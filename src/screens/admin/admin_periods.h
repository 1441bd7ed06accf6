#pragma once

#include <QVariantList>

namespace corvane {

// The periods the chart and the installs tab offer, 7, 30 and 90 days, as
// { days, text: "N дней", current } with the one in force marked.
QVariantList periodChoices(int current);

} // namespace corvane
