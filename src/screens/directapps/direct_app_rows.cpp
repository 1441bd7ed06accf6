/*
 * Builds the list in three steps that depend on their order: filter by the query, sort, then
 * insert the heading.
 */
#include "screens/directapps/direct_app_rows.h"

#include <algorithm>

namespace corvane {

QList<DirectAppRow> directAppRows(const QList<InstalledApp> &apps, const QSet<QString> &selected, const QString &search)
{
    const QString query = search.trimmed().toLower();
    QList<DirectAppRow> rows;
    for (const InstalledApp &app : apps) {
        if (query.isEmpty() || app.label.toLower().contains(query))
            rows.append({ false, app, selected.contains(app.id) });
    }
    // With a query, programs of the same group compare as equal, so the stable sort keeps them in
    // the order of `apps`.
    std::stable_sort(rows.begin(), rows.end(), [sortAll = query.isEmpty()](const auto &a, const auto &b) {
        if (a.app.isSystem != b.app.isSystem)
            return !a.app.isSystem;
        if (!sortAll)
            return false;
        if (a.selected != b.selected)
            return a.selected;
        return a.app.label.toLower() < b.app.label.toLower();
    });
    const auto firstSystem
        = std::find_if(rows.begin(), rows.end(), [](const DirectAppRow &row) { return row.app.isSystem; });
    // The sort has put the system programs last, so one heading covers them; without them there is
    // none.
    if (firstSystem != rows.end())
        rows.insert(firstSystem, DirectAppRow { true, {}, false });
    return rows;
}

} // namespace corvane
