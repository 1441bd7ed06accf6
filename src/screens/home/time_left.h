#pragma once

#include <QString>

namespace corvane {

// The subscription's remaining time as the card's pill reads it: whole days
// ("3 дн."), else whole hours ("5 ч."), else "меньше часа".
QString formatLeft(qint64 msecs);

} // namespace corvane
