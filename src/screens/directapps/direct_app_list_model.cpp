/*
 * Serves the prepared rows to the view by role and decides, when new ones arrive, whether the view
 * can be updated in place or must be reset.
 */
#include "screens/directapps/direct_app_list_model.h"

namespace corvane {

int DirectAppListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant DirectAppListModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const DirectAppRow &row = m_rows.at(index.row());
    switch (role) {
    case HeaderRole:
        return row.header;
    case AppIdRole:
        return row.app.id;
    case LabelRole:
        return row.app.label;
    case SelectedRole:
        return row.selected;
    default:
        return {};
    }
}

QHash<int, QByteArray> DirectAppListModel::roleNames() const
{
    return { { HeaderRole, "header" }, { AppIdRole, "appId" }, { LabelRole, "label" },
        { SelectedRole, "selected" } };
}

void DirectAppListModel::setRows(QList<DirectAppRow> rows)
{
    // A tick or a keystroke changes a few rows of many: rows that stay where
    // they were are updated in place, so the view keeps its place.
    if (rows.size() == m_rows.size()) {
        // The sizes are known to be equal, so reading `rows` alongside cannot run past its end.
        // `selected` is left out of the comparison because it is the one value the in-place path
        // reports as changed. A tick during a search keeps the order and lands here; without a
        // query it can move the program among the chosen, which means a reset.
        const bool sameOrder = std::equal(m_rows.begin(), m_rows.end(), rows.begin(),
            [](const DirectAppRow &a, const DirectAppRow &b) { return a.header == b.header && a.app == b.app; });
        if (sameOrder) {
            m_rows = std::move(rows);
            if (!m_rows.isEmpty())
                Q_EMIT dataChanged(index(0), index(int(m_rows.size()) - 1), { SelectedRole });
            return;
        }
    }
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}

} // namespace corvane
