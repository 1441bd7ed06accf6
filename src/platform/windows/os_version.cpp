#include "platform/qt_system_info.h"
#include "platform/windows_version.h"

#include <QSettings>

namespace corvane {

QString QtSystemInfo::osVersion() const
{
    // Read from the registry itself: Qt's own product name does not carry
    // the edition, and a console tool would cost a process at every request.
    const QSettings key(
        QStringLiteral("HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion"), QSettings::NativeFormat);
    const auto text = [&key](const char *name) { return key.value(QLatin1String(name)).toString(); };
    return windowsVersionText(
        { text("ProductName"), text("DisplayVersion"), text("ReleaseId"), text("CurrentBuildNumber"), text("UBR") });
}

} // namespace corvane
