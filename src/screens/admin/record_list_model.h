#pragma once

#include <QAbstractListModel>
#include <QList>

namespace corvane {

// A list model over records of one kind, replaced as a whole on every load.
// Each tab derives from it and says in data() how a record reads; nothing
// is worked out ahead, so a long answer costs only the rows on screen.
template<typename Record> class RecordListModel : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : int(m_records.size()); }

    void setRecords(QList<Record> records)
    {
        beginResetModel();
        m_records = std::move(records);
        endResetModel();
    }
    const QList<Record> &records() const { return m_records; }

protected:
    const Record *recordAt(const QModelIndex &index) const
    {
        return index.isValid() && index.row() < m_records.size() ? &m_records[index.row()] : nullptr;
    }

private:
    QList<Record> m_records;
};

} // namespace corvane
