/*
 * Parses the service's dates strictly, settling the zone before Qt sees the text, since Qt would
 * take a time without one as local.
 */
#include "api/utc.h"

#include "api/api_format_error.h"

#include <QRegularExpression>

namespace corvane {

QDateTime parseUtc(const QString &text)
{
    // Anchored at the very end, and a date's own tail such as -05-01 does not match because of its
    // second hyphen.
    static const QRegularExpression zoneOffset(QStringLiteral("[+-][0-9]{2}:?[0-9]{2}\\z"));
    const bool hasZone = text.endsWith(QLatin1Char('Z')) || zoneOffset.match(text).hasMatch();
    const QString zoned = hasZone ? text : text + QLatin1Char('Z');
    const QDateTime parsed = QDateTime::fromString(zoned, Qt::ISODateWithMs);
    if (!parsed.isValid())
        throw ApiFormatError(QStringLiteral("Сервер прислал дату в неожиданном формате"));
    // For example, 10:00:00+0300 gives 07:00 UTC.
    return parsed.toUTC();
}

} // namespace corvane
