/*
 * Loads one user's details as raw JSON and turns them into the sheet's title, subtitle, devices,
 * payments and consents. loadTask() fetches, drops outdated answers by the number in m_requests,
 * and hands a current one to show(), which replaces all the content at once. Unlinking a device
 * ends in the same load, so the sheet is redrawn from the service's answer instead of being edited
 * in place. changed() follows a shown answer or a failure, not the start of a load.
 */
#include "screens/admin/user_detail_model.h"

#include "api/client.h"
#include "api/json_fields.h"
#include "api/records/admin_fields.h"
#include "common/failure.h"
#include "screens/admin/admin_dates.h"

#include <QPointer>

#include <algorithm>

namespace corvane {

namespace {

// The sheet shows whatever of an answer is well-formed: a field that cannot
// be read is treated as absent, and an element that cannot be read is left out.
template<typename Read> auto lenient(Read read) -> decltype(read())
{
    // The callers here read optionals, for which {} is the empty one; an exception not derived
    // from std::exception still passes through.
    try {
        return read();
    } catch (const std::exception &) {
        return {};
    }
}

// A value of any kind as the service sent it; a text without its quotes.
QString shownValue(const Json &object, const char *key)
{
    const auto found = object.find(key);
    if (found == object.end() || found->is_null())
        return QStringLiteral("—");
    if (found->is_string())
        return QString::fromStdString(found->get<std::string>());
    return jsonText(*found);
}

const Json &arrayOf(const Json &answer, const char *key)
{
    static const Json none = Json::array();
    const auto found = answer.find(key);
    return found != answer.end() && found->is_array() ? *found : none;
}

QVariantList devicesOf(const Json &answer)
{
    QVariantList devices;
    for (const Json &device : arrayOf(answer, "devices")) {
        if (!device.is_object())
            continue;
        // The name is the one required field: a device without it is left out, while an unreadable
        // date or id costs only its own part.
        const std::optional<QString> name = lenient([&] { return json::optionalText(device, "name"); });
        if (!name)
            continue;
        const std::optional<qint64> lastSeen = lenient([&] { return json::optionalTruncated(device, "last_seen"); });
        const std::optional<qint64> id = lenient([&] { return json::optionalTruncated(device, "id"); });
        // Without an id, deviceId is 0 and canUnlink is false, so the flag tells whether the id
        // may be used.
        devices << QVariantMap { { "name", *name },
            { "seen", QStringLiteral("был в сети ") + (lastSeen ? adminLongDate(*lastSeen) : QStringLiteral("—")) },
            { "deviceId", id.value_or(0) }, { "canUnlink", id.has_value() } };
    }
    return devices;
}

QVariantList paymentsOf(const Json &answer)
{
    QVariantList payments;
    for (const Json &payment : arrayOf(answer, "payments")) {
        if (!payment.is_object())
            continue;
        // An amount of 300, 30 days and 3 devices read "300 ₽ · 30 дн. · 3 устр."; a missing
        // amount or day count becomes a dash, while missing devices drop the last part.
        QString line = shownValue(payment, "amount_rub") + QStringLiteral(" ₽ · ") + shownValue(payment, "days")
            + QStringLiteral(" дн.");
        if (payment.contains("devices") && !payment.at("devices").is_null())
            line += QStringLiteral(" · ") + shownValue(payment, "devices") + QStringLiteral(" устр.");
        const std::optional<qint64> createdAt
            = lenient([&] { return json::optionalTruncated(payment, "created_at"); });
        const QString status = shownValue(payment, "status");
        // The success flag compares JSON values with a null default, so a missing or non-text
        // status counts as not succeeded.
        payments << QVariantMap { { "line", line },
            { "status", status + QStringLiteral(" · ") + (createdAt ? adminLongDate(*createdAt) : QString()) },
            { "succeeded", payment.value("status", Json()) == "succeeded" } };
    }
    return payments;
}

QList<AdminConsent> consentsOf(const Json &answer)
{
    QList<AdminConsent> consents;
    for (const Json &consent : arrayOf(answer, "consents")) {
        // The optional around the record matters: a failed read returns {}, which must mean no
        // consent here rather than a default-made one.
        if (std::optional<AdminConsent> read
            = lenient([&] { return std::optional<AdminConsent>(AdminConsent::fromJson(consent)); }))
            consents << *read;
    }
    return consents;
}

} // namespace

UserDetailModel::UserDetailModel(AdminContext context, qint64 userId, QObject *parent)
    : QObject(parent)
    , m_context(context)
    , m_userId(userId)
{
    loadTask();
}

QString UserDetailModel::body() const
{
    // The error comes first, so a failed reload hides content loaded earlier until a later answer
    // is shown.
    if (m_error)
        return QStringLiteral("error");
    return m_loaded ? QStringLiteral("content") : QStringLiteral("loading");
}

qreal UserDetailModel::extentAfterDrag(qreal extent)
{
    // Below the smallest extent the result is 0, not the smallest; above the largest it is cut to
    // the largest.
    return extent < smallestExtent ? 0 : std::min(extent, largestExtent);
}

QString UserDetailModel::unlinkQuestion(const QString &name)
{
    return QStringLiteral("«%1» освободит место в лимите. Если на нём снова войдут в аккаунт, оно займёт место заново.")
        .arg(name);
}

void UserDetailModel::unlink(qint64 deviceId)
{
    unlinkTask(deviceId);
}

QCoro::Task<> UserDetailModel::unlinkTask(qint64 deviceId)
{
    QPointer<UserDetailModel> self(this);
    ApiClient &api = m_context.api;
    const qint64 userId = m_userId;
    std::exception_ptr failure;
    try {
        co_await api.adminUnlinkDevice(userId, deviceId);
    } catch (...) {
        // Kept for use after the handler, since co_await is not allowed inside a catch block and
        // the reload below is awaited on this path too.
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    Q_EMIT notice(failure ? QStringLiteral("Не получилось: ") + failureText(failure)
                          : QStringLiteral("Устройство отвязано"));
    // Runs after a failure as well, so the devices are read from the service again either way.
    co_await self->loadTask();
}

QCoro::Task<> UserDetailModel::loadTask()
{
    QPointer<UserDetailModel> self(this);
    ApiClient &api = m_context.api;
    const qint64 userId = m_userId;
    // If request 2 starts while 1 is waiting, 1 no longer equals m_requests, and its answer or
    // failure is dropped.
    const int request = ++m_requests;
    std::optional<Json> answer;
    std::exception_ptr failure;
    try {
        answer = co_await api.adminUserDetail(userId);
    } catch (...) {
        failure = std::current_exception();
    }
    // An older answer that arrives after a newer request is not shown.
    if (!self || request != self->m_requests)
        co_return;
    if (answer) {
        self->show(*answer);
    } else {
        self->m_error = failureText(failure);
        Q_EMIT self->changed();
    }
}

void UserDetailModel::show(const Json &answer)
{
    static const Json empty = Json::object();
    // An answer that is not an object is read as an empty one: the title becomes "Telegram —" and
    // the sheet still counts as loaded.
    const Json &object = answer.is_object() ? answer : empty;
    const std::optional<QString> email = lenient([&] { return json::optionalText(object, "email"); });
    m_title = email ? *email : QStringLiteral("Telegram ") + shownValue(object, "telegram_id");
    m_subtitle = QStringLiteral("ID ") + shownValue(object, "id") + QStringLiteral(" · автопродление: ")
        + (json::isTrue(object, "autorenew") ? QStringLiteral("вкл") : QStringLiteral("выкл"));
    m_devices = devicesOf(object);
    m_payments = paymentsOf(object);
    m_consents.setRecords(consentsOf(object));
    m_loaded = true;
    m_error.reset();
    Q_EMIT changed();
}

} // namespace corvane
