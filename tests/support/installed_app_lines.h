#pragma once

#include "discovery/installed_app.h"

#include <QList>
#include <QStringList>

namespace corvane::test {

// "id|label|s" for a system program, "id|label|-" otherwise, in list order.
inline QStringList installedAppLines(const QList<InstalledApp> &apps)
{
    QStringList rows;
    for (const InstalledApp &app : apps)
        rows << app.id + "|" + app.label + "|" + (app.isSystem ? "s" : "-");
    return rows;
}

} // namespace corvane::test
