#pragma once

#include "discovery/installed_app.h"

#include <QList>
#include <QSet>

namespace corvane {

// One row of the direct-apps list: a program, or the heading above the
// system's programs.
struct DirectAppRow {
    bool header = false;
    InstalledApp app;
    bool selected = false;

    bool operator==(const DirectAppRow &) const = default;
};

// The rows for `search`: with a query (trimmed, any case) only programs
// whose label holds it, the user's own before the system's; without one,
// also the chosen before the rest, then by label in lower case. The heading
// goes before the first system program.
QList<DirectAppRow> directAppRows(const QList<InstalledApp> &apps, const QSet<QString> &selected, const QString &search);

} // namespace corvane
