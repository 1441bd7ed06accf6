#pragma once

#include <QDateTime>
#include <QString>

namespace corvane {

// When a support message or ticket was written, as the conversation shows
// it: "09:05" on the current local day, "3 мар, 14:07" on any other. Both
// moments are taken in local time.
QString supportTime(const QDateTime &t, const QDateTime &now);

} // namespace corvane
