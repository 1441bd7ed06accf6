#include "screens/admin/device_limit_input.h"

#include <QRegularExpression>

namespace corvane {

namespace {

constexpr qint64 fewestDevices = 1;
constexpr qint64 mostDevices = 100;

} // namespace

std::optional<qint64> deviceLimitFromInput(const QString &input)
{
    // Only ASCII digits: the service reads the number the way it is sent.
    static const QRegularExpression wholeNumber(QStringLiteral("^[+-]?[0-9]+$"));
    const QString text = input.trimmed();
    if (!wholeNumber.match(text).hasMatch())
        return std::nullopt;
    bool fits = false;
    const qint64 limit = text.toLongLong(&fits);
    if (!fits || limit < fewestDevices || limit > mostDevices)
        return std::nullopt;
    return limit;
}

} // namespace corvane
