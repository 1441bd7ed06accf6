#pragma once

#include <QString>

namespace corvane {

// A query value in form style: letters, digits and - _ . ! ~ * ' ( ) stay,
// a space becomes "+", every other UTF-8 byte becomes %XX (upper-case hex).
QString formQueryValue(const QString &text);

} // namespace corvane
