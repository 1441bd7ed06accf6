#include "platform/qt_system_info.h"

#include <QRandomGenerator>

namespace corvane {

QString QtSystemInfo::versionName() const
{
    return QStringLiteral(CORVANE_VERSION_NAME);
}

QString QtSystemInfo::buildNumber() const
{
    return QStringLiteral(CORVANE_BUILD_NUMBER);
}

quint32 QtSystemInfo::secureRandom(quint32 bound)
{
    Q_ASSERT(bound > 0);
    if (bound <= 1)
        return 0;
    // Draws below `floor` would make the low results more likely than the
    // others (2^32 is rarely a multiple of `bound`); drop them.
    const quint32 floor = (quint32(0) - bound) % bound;
    quint32 draw;
    do {
        draw = QRandomGenerator::system()->generate();
    } while (draw < floor);
    return draw % bound;
}

} // namespace corvane
