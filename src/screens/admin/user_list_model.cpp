/*
 * Serves the rows of RecordListModel's AdminUser records to QML, writing the text and colour for a
 * row through the shared user_texts functions when data() is asked for it.
 */
#include "screens/admin/user_list_model.h"

#include "platform/clock.h"
#include "screens/admin/user_texts.h"

namespace corvane {

UserListModel::UserListModel(Clock &clock, QObject *parent)
    : RecordListModel(parent)
    , m_clock(clock)
{
}

QVariant UserListModel::data(const QModelIndex &index, int role) const
{
    // A null record means the index points at no account; the view then gets an invalid QVariant.
    const AdminUser *user = recordAt(index);
    if (!user)
        return {};
    switch (role) {
    case TitleRole:
        return userTileTitle(*user);
    case SubtitleRole:
        return userTileSubtitle(*user, m_clock.wallNow());
    case StatusColorRole:
        return userStatusLook(user->status).colorRole;
    case DisabledRole:
        return user->isDisabled();
    default:
        return {};
    }
}

// Replaces Qt's default names, so QML reaches the four roles by these names alone.
QHash<int, QByteArray> UserListModel::roleNames() const
{
    return { { TitleRole, "title" }, { SubtitleRole, "subtitle" }, { StatusColorRole, "statusColorRole" },
        { DisabledRole, "disabled" } };
}

} // namespace corvane
