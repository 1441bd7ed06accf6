#pragma once

#include <QDateTime>
#include <QString>

namespace corvane {

// The panel's two ways of writing a moment, both in the machine's local time.

// "dd.MM." and the year modulo 100 without padding: 05.03.25, 01.01.7.
QString adminShortDate(const QDateTime &moment);

// "dd.MM.yyyy HH:mm" of a Unix time in whole seconds.
QString adminLongDate(qint64 unixSeconds);

} // namespace corvane
