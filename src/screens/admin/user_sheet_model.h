#pragma once

#include "api/records/admin_user.h"
#include "screens/admin/admin_context.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QStringList>
#include <QVariantList>

#include <memory>

namespace corvane {

class UserDetailModel;

// The action sheet of one account, as the list showed it when tapped: its
// facts and the chips that act on it. An action turns the chips into a
// spinner; success closes the sheet (the owner hears `done`) with a
// notice, failure gives the chips back with the reason.
class UserSheetModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QStringList facts READ facts CONSTANT)
    // Each chip: action (for act()), label, colorRole (a theme colour), icon.
    Q_PROPERTY(QVariantList chips READ chips CONSTANT)
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
    Q_PROPERTY(QString limitText READ limitText CONSTANT)
    Q_PROPERTY(QString limitPrefill READ limitPrefill CONSTANT)
    Q_PROPERTY(QString deleteText READ deleteText CONSTANT)
    // The detail sheet over this one while it is open, else null.
    Q_PROPERTY(QObject *detail READ detail NOTIFY detailChanged)

public:
    UserSheetModel(AdminContext context, AdminUser user, QObject *parent = nullptr);
    ~UserSheetModel() override;

    QString title() const;
    QStringList facts() const;
    QVariantList chips() const;
    bool busy() const { return m_busy; }
    QString limitText() const;
    QString limitPrefill() const { return QString::number(m_user.devicesLimit); }
    QString deleteText() const;
    QObject *detail() const;

    // A chip that acts at once; the dialog chips ("limit", "delete") and
    // "detail" only open what the page shows. Ignored while busy.
    Q_INVOKABLE void act(const QString &action);
    // The limit dialog's "Сохранить": false (and nothing sent) unless the
    // field holds a limit from 1 to 100, so the dialog stays open.
    Q_INVOKABLE bool saveLimit(const QString &input);
    // The limit dialog's "По тарифу".
    Q_INVOKABLE void usePlanLimit();
    // The delete confirmation answered yes.
    Q_INVOKABLE void remove();
    Q_INVOKABLE void openDetail();
    Q_INVOKABLE void closeDetail();

Q_SIGNALS:
    void busyChanged();
    void detailChanged();
    // A notice for the page's message bar.
    void notice(const QString &text);
    // An action succeeded: the sheet is to close.
    void done();

private:
    QCoro::Task<> run(QCoro::Task<> request, QString success);
    void setBusy(bool busy);

    AdminContext m_context;
    AdminUser m_user;
    bool m_busy = false;
    std::unique_ptr<UserDetailModel> m_detail;
};

} // namespace corvane
