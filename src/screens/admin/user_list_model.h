#pragma once

#include "api/records/admin_user.h"
#include "screens/admin/record_list_model.h"

namespace corvane {

class Clock;

// The accounts a search found, one tile each: the status's pictogram and
// colour, the name and the summary line. Lines are written only for the
// rows on screen, against the clock's time when they are asked for.
class UserListModel : public RecordListModel<AdminUser> {
    Q_OBJECT

public:
    enum Role { TitleRole = Qt::UserRole + 1, SubtitleRole, StatusColorRole, DisabledRole };

    explicit UserListModel(Clock &clock, QObject *parent = nullptr);

    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    Clock &m_clock;
};

} // namespace corvane
