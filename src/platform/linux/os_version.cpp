/*
 * Describes the system as product name followed by kernel version in parentheses.
 */
#include "platform/qt_system_info.h"

#include <QSysInfo>

namespace corvane {

QString QtSystemInfo::osVersion() const
{
    return QStringLiteral("%1 (%2)").arg(QSysInfo::prettyProductName(), QSysInfo::kernelVersion());
}

} // namespace corvane
