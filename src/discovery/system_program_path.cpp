/*
 * Tests a path against a fixed list of folder prefixes. Their closing slashes keep "/sbin/" from
 * matching "/sbinfoo/x", and letter case matters.
 */
#include "discovery/system_program_path.h"

#include <QStringList>

namespace corvane {

bool isSystemProgramPath(const QString &path)
{
    static const QStringList folders { QStringLiteral("/sbin/"), QStringLiteral("/usr/sbin/"),
        QStringLiteral("/usr/libexec/"), QStringLiteral("/usr/lib/systemd/"), QStringLiteral("/lib/systemd/") };
    for (const QString &folder : folders) {
        if (path.startsWith(folder))
            return true;
    }
    return false;
}

} // namespace corvane
