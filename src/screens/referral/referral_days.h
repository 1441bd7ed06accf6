#pragma once

#include <QString>

namespace corvane {

// "n день/дня/дней" with the word agreeing with n (0 or more).
QString days(qint64 n);

} // namespace corvane
