/*
 * Joins the account search to the list and owns the sheet of the account being acted on. Typing
 * stores the text and restarts the pause; when that ends, the list reloads with the trimmed text
 * as it stands then. Closing a sheet reloads too, which is how an action's effect reaches the
 * tiles.
 */
#include "screens/admin/users_view_model.h"

#include "api/client.h"
#include "screens/admin/user_sheet_model.h"

namespace corvane {

UsersViewModel::UsersViewModel(AdminContext context, QObject *parent)
    : QObject(parent)
    , m_context(context)
    , m_users(context.clock)
    , m_list(m_users, std::function([this] { return m_context.api.adminUsers(m_search.trimmed()); }), QString())
    , m_searchPause(context.clock, searchPause, [this] { m_list.reload(); })
{
    m_list.clearErrorOnReload();
    m_list.reload();
}

UsersViewModel::~UsersViewModel() = default;

QObject *UsersViewModel::sheet() const
{
    return m_sheet.get();
}

void UsersViewModel::search(const QString &text)
{
    m_search = text;
    m_searchPause.trigger();
}

void UsersViewModel::openUser(int row)
{
    const QList<AdminUser> &users = m_users.records();
    // QML supplies the row, and a reload may have shortened the list since the tap.
    if (row < 0 || row >= users.size())
        return;
    // Also starts a reload if a sheet was open; the new sheet holds its own copy of the record.
    closeUser();
    m_sheet = std::make_unique<UserSheetModel>(m_context, users[row]);
    connect(m_sheet.get(), &UserSheetModel::notice, this, &UsersViewModel::notice);
    connect(m_sheet.get(), &UserSheetModel::done, this, &UsersViewModel::closeUser);
    Q_EMIT sheetChanged();
}

void UsersViewModel::closeUser()
{
    if (!m_sheet)
        return;
    // QML lets go of the old sheet only once it hears it is gone; the sheet
    // may also be inside its own `done` emission.
    UserSheetModel *old = m_sheet.release();
    Q_EMIT sheetChanged();
    old->deleteLater();
    m_list.reload();
}

} // namespace corvane
