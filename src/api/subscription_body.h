#pragma once

#include <QByteArray>
#include <QStringList>

namespace corvane {

// The share links of a subscription body: Base64 (either alphabet, "="
// fill required) of UTF-8 text, one link per line. Blank lines are left
// out; the others are kept exactly as sent. Throws ApiFormatError for a
// body that is not Base64 or not UTF-8.
QStringList subscriptionLinks(const QByteArray &body);

} // namespace corvane
