#pragma once

#include <QDateTime>
#include <QString>

namespace corvane {

// Reads an ISO 8601 date and time as an instant in UTC. A text without a
// zone ("Z" or an offset such as +03:00 or +0300) is taken as UTC. Throws
// ApiFormatError when the text is not such a date.
QDateTime parseUtc(const QString &text);

} // namespace corvane
