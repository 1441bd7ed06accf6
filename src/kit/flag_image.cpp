/*
 * Maps a flag to a picture path in two checks: a code must be found, then its resource must exist.
 */
#include "kit/flag_image.h"

#include "servers/flag_code.h"

#include <QFile>

namespace corvane {

QString FlagImage::source(const QString &flag)
{
    const auto code = flagCodeOf(flag);
    if (!code)
        return {};
    const QString path = QStringLiteral(":/assets/flags/%1.png").arg(*code);
    return QFile::exists(path) ? path : QString();
}

} // namespace corvane
