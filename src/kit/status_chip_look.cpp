/*
 * Maps the name of a connection state to the chip's text, colours and glow, keeping nothing
 * between calls; a name that matches no test gets the idle look.
 */
#include "kit/status_chip_look.h"

#include "kit/cv_theme.h"

namespace corvane {

QString StatusChipLook::label(const QString &status)
{
    if (status == QLatin1String("connecting"))
        return QStringLiteral("Подключение…");
    if (status == QLatin1String("connected"))
        return QStringLiteral("Защищено");
    if (status == QLatin1String("error"))
        return QStringLiteral("Ошибка");
    return QStringLiteral("Не подключено");
}

QColor StatusChipLook::color(const QString &status)
{
    // Idle is grey here: the chip should not look like an active state.
    if (status == QLatin1String("connecting") || status == QLatin1String("connected")
        || status == QLatin1String("error"))
        return CvTheme::statusColor(status);
    return QColor(0x66739A);
}

QColor StatusChipLook::labelColor(const QString &status)
{
    // Idle is recognised by its grey, so this value must equal the one color() falls back to, or
    // the idle label loses its lighter shade.
    return color(status) == QColor(0x66739A) ? QColor(0x93A0BD) : color(status);
}

bool StatusChipLook::glows(const QString &status)
{
    return status == QLatin1String("connected");
}

} // namespace corvane
