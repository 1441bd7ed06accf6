#pragma once

#include "api/records/corp.h"

#include <QAbstractListModel>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QSet>

namespace corvane {

// The employees page's ward cards, one row per ward, each with its devices.
// Rows keep their place when a reload brings the same wards, so a card's
// menu or spinner is not rebuilt under the user.
class CorpWardListModel : public QAbstractListModel {
    Q_OBJECT

public:
    enum Role {
        WardIdRole = Qt::UserRole + 1,
        TitleRole,
        DevicesTextRole,
        OwnedRole,
        EmailLineRole,
        DisabledRole,
        BusyRole,
        ToggleLabelRole,
        DevicesRole,
    };

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    void setWards(QList<CorpWard> wards, QHash<qint64, QList<CorpDevice>> devices, QDateTime now);
    void setBusy(QSet<qint64> busyWards, QSet<qint64> busyDevices);

    const QList<CorpWard> &wards() const { return m_wards; }
    QList<CorpDevice> devicesOf(qint64 wardId) const { return m_devices.value(wardId); }

private:
    // Each device of a row: id, name, the "был(а) …" line and whether it is
    // being detached.
    QVariantList deviceRows(const CorpWard &ward) const;

    QList<CorpWard> m_wards;
    QHash<qint64, QList<CorpDevice>> m_devices;
    QDateTime m_now;
    QSet<qint64> m_busyWards;
    QSet<qint64> m_busyDevices;
};

} // namespace corvane
