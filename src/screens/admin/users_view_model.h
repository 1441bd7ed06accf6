#pragma once

#include "platform/debounce.h"
#include "screens/admin/admin_context.h"
#include "screens/admin/load_list.h"
#include "screens/admin/user_list_model.h"

#include <memory>

namespace corvane {

class UserSheetModel;

// "Пользователи": accounts found by e-mail, loaded when the tab opens, after
// every pause in typing, on a pull and whenever a user's sheet has closed.
// A load takes the failure card away as it starts; a failed one keeps the
// accounts for the next successful load to replace.
class UsersViewModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(LoadList *list READ list CONSTANT)
    Q_PROPERTY(QString searchHint READ searchHint CONSTANT)
    // The open user's action sheet, or null.
    Q_PROPERTY(QObject *sheet READ sheet NOTIFY sheetChanged)

public:
    // The quiet pause after typing before the search is sent.
    static constexpr Millis searchPause = 400ms;

    explicit UsersViewModel(AdminContext context, QObject *parent = nullptr);
    ~UsersViewModel() override;

    LoadList *list() { return &m_list; }
    QString searchHint() const { return QStringLiteral("Поиск по email…"); }
    QObject *sheet() const;
    UserSheetModel *userSheet() const { return m_sheet.get(); }

    // The search field's text changed.
    Q_INVOKABLE void search(const QString &text);
    // A tile was tapped: the sheet of the account the list shows at `row`.
    Q_INVOKABLE void openUser(int row);
    // The sheet closed, by the user or by a finished action.
    Q_INVOKABLE void closeUser();

Q_SIGNALS:
    void sheetChanged();
    // A notice for the page's message bar.
    void notice(const QString &text);

private:
    AdminContext m_context;
    QString m_search;
    UserListModel m_users;
    LoadList m_list;
    Debounce m_searchPause;
    std::unique_ptr<UserSheetModel> m_sheet;
};

} // namespace corvane
