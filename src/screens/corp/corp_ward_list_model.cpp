/*
 * Turns the wards, their devices and the busy marks into role values for the view. setWards
 * replaces the data together with the time it was loaded, while setBusy replaces only the marks.
 * data() builds its texts on request from what those two stored, so a change reaches the view only
 * through the signals they emit.
 */
#include "screens/corp/corp_ward_list_model.h"

#include "screens/corp/corp_ago.h"

namespace corvane {

namespace {

// Order counts in the comparison made with these: 3, 5 against 5, 3 is a different set of rows and
// leads to a reset.
QList<qint64> idsOf(const QList<CorpWard> &wards)
{
    QList<qint64> ids;
    for (const CorpWard &ward : wards)
        ids << ward.id;
    return ids;
}

} // namespace

int CorpWardListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_wards.size());
}

QVariant CorpWardListModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const CorpWard &ward = m_wards.at(index.row());
    switch (role) {
    case WardIdRole:
        return ward.id;
    case TitleRole:
        return ward.title;
    case DevicesTextRole:
        return QStringLiteral("%1 из %2").arg(ward.devicesUsed).arg(ward.devicesLimit);
    case OwnedRole:
        return ward.owned;
    case EmailLineRole:
        return ward.isDisabled() ? ward.email + QStringLiteral(" · отключён") : ward.email;
    case DisabledRole:
        return ward.isDisabled();
    case BusyRole:
        return m_busyWards.contains(ward.id);
    case ToggleLabelRole:
        return ward.isDisabled() ? QStringLiteral("Включить") : QStringLiteral("Отключить");
    case DevicesRole:
        return deviceRows(ward);
    default:
        return {};
    }
}

QHash<int, QByteArray> CorpWardListModel::roleNames() const
{
    return { { WardIdRole, "wardId" }, { TitleRole, "title" }, { DevicesTextRole, "devicesText" },
        { OwnedRole, "owned" }, { EmailLineRole, "emailLine" }, { DisabledRole, "disabled" }, { BusyRole, "busy" },
        { ToggleLabelRole, "toggleLabel" }, { DevicesRole, "devices" } };
}

QVariantList CorpWardListModel::deviceRows(const CorpWard &ward) const
{
    QVariantList rows;
    // value() gives an empty list for a ward without an entry. The "seen" text is measured from
    // m_now, so it does not advance between reloads.
    for (const CorpDevice &device : m_devices.value(ward.id)) {
        rows << QVariantMap { { QStringLiteral("deviceId"), device.id }, { QStringLiteral("name"), device.name },
            { QStringLiteral("seen"), QStringLiteral("был(а) ") + ago(device.lastSeen, m_now) },
            { QStringLiteral("busy"), m_busyDevices.contains(device.id) } };
    }
    return rows;
}

void CorpWardListModel::setWards(QList<CorpWard> wards, QHash<qint64, QList<CorpDevice>> devices, QDateTime now)
{
    // Must be compared before the moves below, which replace the old list and empty the new
    // argument.
    const bool sameRows = idsOf(wards) == idsOf(m_wards);
    if (!sameRows)
        beginResetModel();
    m_wards = std::move(wards);
    m_devices = std::move(devices);
    m_now = std::move(now);
    // With the same rows a dataChanged without roles refreshes them all; an empty list has no
    // valid index to report.
    if (!sameRows)
        endResetModel();
    else if (!m_wards.isEmpty())
        Q_EMIT dataChanged(index(0), index(int(m_wards.size()) - 1));
}

void CorpWardListModel::setBusy(QSet<qint64> busyWards, QSet<qint64> busyDevices)
{
    m_busyWards = std::move(busyWards);
    m_busyDevices = std::move(busyDevices);
    // DevicesRole is included because each device's busy flag travels inside its ward's device
    // rows.
    if (!m_wards.isEmpty())
        Q_EMIT dataChanged(index(0), index(int(m_wards.size()) - 1), { BusyRole, DevicesRole });
}

} // namespace corvane
