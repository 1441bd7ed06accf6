/*
 * Declares a flat list model in which the heading and the programs are rows of one type; the owner
 * replaces them as a whole through setRows.
 */
#pragma once

#include "screens/directapps/direct_app_rows.h"

#include <QAbstractListModel>

namespace corvane {

// The direct-apps rows for the list view.
class DirectAppListModel : public QAbstractListModel {
    Q_OBJECT

public:
    enum Role {
        // True for the heading row, whose other roles carry only default values.
        HeaderRole = Qt::UserRole + 1,
        AppIdRole,
        LabelRole,
        SelectedRole,
    };

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    const QList<DirectAppRow> &rows() const { return m_rows; }
    void setRows(QList<DirectAppRow> rows);

private:
    QList<DirectAppRow> m_rows;
};

} // namespace corvane
