/*
 * Turns the account record given at construction into the sheet's texts and chips, and carries out
 * the chosen actions. act(), saveLimit(), usePlanLimit() and remove() check the busy flag, then
 * hand one request to run(), which awaits it and reports the outcome through `notice` and, on
 * success, `done`. The record is not updated here, so after a success the sheet relies on its
 * owner to close it and load the account again. The detail sheet is separate: it opens and closes
 * whatever the busy flag says, and its notices are passed on as this model's own.
 */
#include "screens/admin/user_sheet_model.h"

#include "api/client.h"
#include "common/failure.h"
#include "platform/clock.h"
#include "platform/desktop.h"
#include "screens/admin/device_limit_input.h"
#include "screens/admin/user_detail_model.h"
#include "screens/admin/user_texts.h"

#include <QPointer>

#include <algorithm>

namespace corvane {

namespace {

// Both the source of the chips and the list of amounts act() accepts, so a value added here gets
// its chip and its handling together.
const qint64 extendDays[] = { 7, 30, 90 };
const qint64 extraDevices[] = { 1, 2 };

QVariantMap chip(const QString &action, const QString &label, const QString &colorRole, const QString &icon = {})
{
    return { { "action", action }, { "label", label }, { "colorRole", colorRole }, { "icon", icon } };
}

// A free coroutine that holds the client and the desktop but not the model: if the sheet goes away
// during the wait, the link still reaches the clipboard. Both references must outlive the request.
QCoro::Task<> copySubscriptionLink(ApiClient &api, Desktop &desktop, qint64 userId)
{
    const QString link = co_await api.adminSubLink(userId);
    desktop.setClipboardText(link);
}

QString limitNotice(qint64 limit)
{
    return QStringLiteral("Лимит устройств: %1").arg(limit);
}

} // namespace

UserSheetModel::UserSheetModel(AdminContext context, AdminUser user, QObject *parent)
    : QObject(parent)
    , m_context(context)
    , m_user(std::move(user))
{
}

// Defined here because the header only forward-declares UserDetailModel, and unique_ptr needs the
// complete type to delete it.
UserSheetModel::~UserSheetModel() = default;

QString UserSheetModel::title() const
{
    return userSheetTitle(m_user);
}

QStringList UserSheetModel::facts() const
{
    return userSheetFacts(m_user, m_context.clock.wallNow());
}

// The action strings are the contract with act(): a kind, optionally followed by a colon and an
// amount. "detail", "limit" and "delete" have no branch there, as the page answers them through
// the other invokables.
QVariantList UserSheetModel::chips() const
{
    QVariantList shown { chip(QStringLiteral("detail"), QStringLiteral("Подробнее"), QStringLiteral("text")),
        chip(QStringLiteral("subLink"), QStringLiteral("Ссылка подписки"), QStringLiteral("accent"),
            QStringLiteral("copy")) };
    for (qint64 days : extendDays)
        shown << chip(QStringLiteral("extend:%1").arg(days), QStringLiteral("+%1 дн.").arg(days),
            QStringLiteral("success"));
    for (qint64 extra : extraDevices)
        shown << chip(QStringLiteral("devices:%1").arg(extra), QStringLiteral("+%1 устр.").arg(extra),
            QStringLiteral("violet"));
    shown << chip(QStringLiteral("limit"), QStringLiteral("Лимит устройств"), QStringLiteral("violet"))
          << chip(QStringLiteral("resetTraffic"), QStringLiteral("Сбросить трафик"), QStringLiteral("accent"))
          << chip(QStringLiteral("status"),
                 m_user.isDisabled() ? QStringLiteral("Разблокировать") : QStringLiteral("Заблокировать"),
                 QStringLiteral("warning"))
          << chip(QStringLiteral("delete"), QStringLiteral("Удалить"), QStringLiteral("error"));
    return shown;
}

QString UserSheetModel::limitText() const
{
    return QStringLiteral("Сколько устройств разрешить на аккаунте %1. Сейчас привязано %2.")
        .arg(userDialogName(m_user))
        .arg(m_user.devicesUsed);
}

QString UserSheetModel::deleteText() const
{
    return userDialogName(m_user) + QStringLiteral(" будет удалён навсегда вместе с подпиской и историей платежей.");
}

QObject *UserSheetModel::detail() const
{
    return m_detail.get();
}

void UserSheetModel::act(const QString &action)
{
    // Checked before a request is built, because a QCoro task starts running as soon as its
    // coroutine is called, not when run() awaits it.
    if (m_busy)
        return;
    ApiClient &api = m_context.api;
    const qint64 id = m_user.id;
    // "extend:30" splits into kind "extend" and amount 30. Without a colon, or with text that is
    // no number, the amount is 0, which neither table holds, so nothing is sent.
    const QString kind = action.section(u':', 0, 0);
    const qint64 amount = action.section(u':', 1).toLongLong();
    if (kind == QStringLiteral("subLink")) {
        run(copySubscriptionLink(api, m_context.desktop, id), QStringLiteral("Ссылка подписки скопирована"));
    } else if (kind == QStringLiteral("extend") && std::ranges::count(extendDays, amount) == 1) {
        run(api.adminExtendUser(id, amount), QStringLiteral("Продлено на %1 дн.").arg(amount));
    } else if (kind == QStringLiteral("devices") && std::ranges::count(extraDevices, amount) == 1) {
        // Counted from the limit the sheet shows, not from a fresh read.
        const qint64 limit = m_user.devicesLimit + amount;
        // The service is sent the new total, not the increase: a shown limit of 3 with "devices:2"
        // sends 5.
        run(api.adminSetDeviceLimit(id, limit), limitNotice(limit));
    } else if (kind == QStringLiteral("resetTraffic")) {
        run(api.adminResetTraffic(id), QStringLiteral("Счётчик трафика сброшен"));
    } else if (kind == QStringLiteral("status")) {
        // Read once, so that the status sent and the success notice agree on the direction.
        const bool unblock = m_user.isDisabled();
        run(api.adminSetUserStatus(id, unblock ? QStringLiteral("active") : QStringLiteral("disabled")),
            unblock ? QStringLiteral("Пользователь разблокирован") : QStringLiteral("Пользователь заблокирован"));
    }
}

// The result says whether the input held a limit, not whether a request went out: while busy, a
// valid input still returns true.
bool UserSheetModel::saveLimit(const QString &input)
{
    const std::optional<qint64> limit = deviceLimitFromInput(input);
    if (!limit)
        return false;
    if (!m_busy)
        run(m_context.api.adminSetDeviceLimit(m_user.id, *limit), limitNotice(*limit));
    return true;
}

void UserSheetModel::usePlanLimit()
{
    // An empty limit, rather than a number, is what asks for the plan's own one.
    if (!m_busy)
        run(m_context.api.adminSetDeviceLimit(m_user.id, std::nullopt), QStringLiteral("Лимит устройств — по тарифу"));
}

void UserSheetModel::remove()
{
    if (!m_busy)
        run(m_context.api.adminDeleteUser(m_user.id), QStringLiteral("Пользователь удалён"));
}

void UserSheetModel::openDetail()
{
    // Closing first retires the old detail through deleteLater(); assigning over m_detail would
    // delete it at once, while QML may still be bound to it.
    closeDetail();
    m_detail = std::make_unique<UserDetailModel>(m_context, m_user.id);
    connect(m_detail.get(), &UserDetailModel::notice, this, &UserSheetModel::notice);
    Q_EMIT detailChanged();
}

void UserSheetModel::closeDetail()
{
    if (!m_detail)
        return;
    // QML lets go of the old detail only once it hears it is gone.
    UserDetailModel *old = m_detail.release();
    // Emitted after release(), so handlers that read detail() already get null.
    Q_EMIT detailChanged();
    old->deleteLater();
}

// Callers drop the returned task; the coroutine carries on without it. Both parameters are taken
// by value so that they live in the coroutine's frame across the wait.
QCoro::Task<> UserSheetModel::run(QCoro::Task<> request, QString success)
{
    QPointer<UserSheetModel> self(this);
    setBusy(true);
    std::exception_ptr failure;
    try {
        co_await std::move(request);
    } catch (...) {
        // Kept until `self` has been checked, since reporting the failure touches the model.
        failure = std::current_exception();
    }
    // The sheet may have been destroyed during the wait; from here on members are used, so a dead
    // model must stop now.
    if (!self)
        co_return;
    if (failure) {
        // Cleared before the notice, so whoever hears it finds the chips usable again.
        setBusy(false);
        Q_EMIT notice(QStringLiteral("Не получилось: ") + failureText(failure));
        co_return;
    }
    // Busy stays: the sheet goes away with this.
    Q_EMIT notice(success);
    Q_EMIT done();
}

void UserSheetModel::setBusy(bool busy)
{
    if (m_busy == busy)
        return;
    m_busy = busy;
    Q_EMIT busyChanged();
}

} // namespace corvane
