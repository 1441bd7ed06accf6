#pragma once

#include "api/json_text.h"

#include <QDateTime>

namespace corvane {

// Reads the support desk's dates, shown in the local zone. A text with "Z"
// or an offset is an instant; one without a zone is local time already. A
// text that is not a date, null or an absent member gives the current local
// time of `receivedAt`, when the answer arrived: a bad date must not hide a
// message. Any other JSON type under `key` throws ApiFormatError.
QDateTime parseSupportTime(const Json &object, const char *key, const QDateTime &receivedAt);

} // namespace corvane
