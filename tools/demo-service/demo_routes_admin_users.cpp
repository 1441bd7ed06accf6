// The staff's view of accounts: search, detail, switch off and on, extend,
// device limit, traffic counter, subscription link, devices, deletion.

#include "demo_admin_records_json.h"
#include "demo_routes.h"
#include "demo_state.h"

#include <QDateTime>

#include <algorithm>

namespace corvane {

namespace {

// Lets staff search the accounts and edit them in place. Routes that name an account go through
// onAccount, which checks for staff, parses the id, finds the account and answers 404, then runs
// the change. Unlinking a device and deleting an account need more than onAccount passes on, so
// they build such a handler inside an outer one on each request and call it at once. Edits check
// their input before the first write, so a refusal leaves the account as it was.
constexpr qint64 secondsPerDay = 24 * 60 * 60;
// Longer than any plan sold; a typo of extra digits is refused.
constexpr qint64 maxExtendDays = 3650;
// More than any household or office plan; a typo is refused.
constexpr qint64 maxDeviceLimit = 100;

// The caller passes `now`, so all rows of one list are judged at the same instant.
DemoJson userAnswer(const DemoState &state, const DemoAccount &account, qint64 now)
{
    DemoJson user = { { "id", account.id }, { "email", account.email.toStdString() },
        { "marzban_username", QStringLiteral("user_%1").arg(account.id).toStdString() },
        { "created_at", account.createdAt }, { "status", account.statusAt(now).toStdString() },
        { "expire", optionalJson(account.expireAt) }, { "used_traffic", account.usedTraffic },
        { "online_at", optionalJson(account.onlineAt()) }, { "paid_total_rub", state.admin.paidTotalOf(account.email) },
        { "devices_used", account.devices.size() }, { "devices_limit", account.deviceLimit() } };
    // Absent, not null, unless a personal limit is set.
    if (account.devicesOverride)
        user["devices_override"] = *account.devicesOverride;
    // Left out when unset, unlike in detailAnswer, which sends null.
    if (account.telegramId)
        user["telegram_id"] = *account.telegramId;
    return user;
}

// What the detail sheet shows: the account's devices, payments and consents.
DemoJson detailAnswer(const DemoState &state, const DemoAccount &account)
{
    DemoJson devices = DemoJson::array();
    for (const DemoDevice &device : account.devices)
        devices.push_back(
            { { "id", device.number }, { "name", device.name.toStdString() }, { "last_seen", device.lastSeen } });
    DemoJson payments = DemoJson::array();
    // Payments, like the consents below, are tied to the account by its exact e-mail, case
    // included.
    for (const DemoPayment &payment : state.admin.payments) {
        if (payment.email == account.email)
            payments.push_back(paymentJson(payment));
    }
    DemoJson consents = DemoJson::array();
    for (const DemoConsent &consent : state.admin.consents) {
        if (consent.email == account.email)
            consents.push_back(consentJson(consent));
    }
    return { { "id", account.id }, { "email", account.email.toStdString() },
        { "telegram_id", optionalJson(account.telegramId) }, { "autorenew", account.autorenew }, { "devices", devices },
        { "payments", payments }, { "consents", consents } };
}

// Matches any part of the e-mail in either case; a blank search lists all accounts, in stored
// order.
DemoJson usersAnswer(const DemoState &state, const DemoRequest &request)
{
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    const QString search = request.formValue(QStringLiteral("q")).trimmed();
    DemoJson list = DemoJson::array();
    for (const DemoAccount &account : state.accounts) {
        if (search.isEmpty() || account.email.contains(search, Qt::CaseInsensitive))
            list.push_back(userAnswer(state, account, now));
    }
    return { { "result", list } };
}

using AccountChange = std::function<DemoResponse(DemoState &, DemoAccount &, const DemoRequest &)>;

// Runs `change` on the account named by the first capture.
DemoHandler onAccount(DemoState &state, AccountChange change)
{
    // The unnamed account is the staff member who asks; `change` gets the one found by id.
    return whenStaff(state,
        [&state, change = std::move(change)](DemoAccount &, const DemoRequest &request, const QStringList &captures) {
            bool isNumber = false;
            const qint64 id = captures.value(0).toLongLong(&isNumber);
            // An id that is not a number skips the lookup and gets the same 404 as an unknown one.
            DemoAccount *found = isNumber ? state.accountById(id) : nullptr;
            if (!found)
                return DemoResponse::detail(404, QStringLiteral("Пользователь не найден"));
            return change(state, *found, request);
        });
}

DemoResponse setStatus(DemoAccount &account, const DemoRequest &request)
{
    const std::optional<DemoJson> body = request.jsonObject();
    const DemoJson status = body ? body->value("status", DemoJson()) : DemoJson();
    // Comparing JSON with a literal is simply unequal for null, numbers or objects and does not
    // throw, so past this line the status is sure to be a string.
    if (status != "active" && status != "disabled")
        return DemoResponse::detail(422, QStringLiteral("Статус: active или disabled"));
    account.status = QString::fromStdString(status.get<std::string>());
    return DemoResponse::ok();
}

// Days are added to the end date, or to now when it has passed.
DemoResponse extend(DemoAccount &account, const DemoRequest &request)
{
    const std::optional<DemoJson> body = request.jsonObject();
    const DemoJson days = body ? body->value("days", DemoJson()) : DemoJson();
    // The integer test must come first, because get<qint64>() would cut 1.5 down to 1 and throw on
    // a string such as "30".
    if (!days.is_number_integer() || days.get<qint64>() < 1 || days.get<qint64>() > maxExtendDays)
        return DemoResponse::detail(422, QStringLiteral("Дней: от 1 до %1").arg(maxExtendDays));
    // Without an end date there is nothing to extend; setting one here would turn an open-ended
    // account into one that runs out.
    if (!account.expireAt)
        return DemoResponse::detail(409, QStringLiteral("У аккаунта нет срока окончания"));
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    // With 30 days asked, an account that has 10 days left ends 40 days from now, and one that
    // ended 5 days ago ends 30 days from now, so the lapsed days are not charged.
    account.expireAt = std::max(*account.expireAt, now) + days.get<qint64>() * secondsPerDay;
    return DemoResponse::ok();
}

// Null gives the account back its plan's limit.
DemoResponse setDeviceLimit(DemoAccount &account, const DemoRequest &request)
{
    const std::optional<DemoJson> body = request.jsonObject();
    // A missing key is refused here instead of being read as null, because null is a real command
    // that removes the personal limit.
    if (!body || !body->contains("limit"))
        return DemoResponse::detail(422, QStringLiteral("Нужен лимит: число или null"));
    const DemoJson &limit = body->at("limit");
    if (limit.is_null()) {
        account.devicesOverride.reset();
        return DemoResponse::ok();
    }
    // The bounds are inclusive: 1 and 100 pass, 0 and 101 do not.
    if (!limit.is_number_integer() || limit.get<qint64>() < 1 || limit.get<qint64>() > maxDeviceLimit)
        return DemoResponse::detail(422, QStringLiteral("Лимит устройств: от 1 до %1").arg(maxDeviceLimit));
    // Only the limit changes: devices already linked stay, even if there are more of them than the
    // new limit.
    account.devicesOverride = limit.get<qint64>();
    return DemoResponse::ok();
}

// The device's sessions end with it: it must sign in again to come back.
DemoResponse unlinkDevice(DemoState &state, DemoAccount &account, const QString &number)
{
    bool isNumber = false;
    const qint64 wanted = number.toLongLong(&isNumber);
    // Searches this account's devices only, so a number that belongs to another account's device
    // gives 404.
    const auto device = std::find_if(account.devices.begin(), account.devices.end(),
        [&](const DemoDevice &each) { return isNumber && each.number == wanted; });
    if (device == account.devices.end())
        return DemoResponse::detail(404, QStringLiteral("Устройство не найдено"));
    // Copied before the erase, which invalidates the iterator, because the sessions are matched by
    // this id afterwards.
    const QString deviceId = device->id;
    account.devices.erase(device);
    // Both the e-mail and the device must match: the account's sessions on other devices stay, and
    // so do other accounts' sessions on this one.
    state.sessions.removeIf(
        [&](const DemoSession &session) { return session.email == account.email && session.deviceId == deviceId; });
    return DemoResponse::ok();
}

// Staff cannot delete itself: the desk would lose its last way in.
DemoResponse remove(DemoState &state, const DemoAccount &staff, const DemoAccount &account)
{
    if (account.id == staff.id)
        return DemoResponse::detail(409, QStringLiteral("Нельзя удалить свой аккаунт"));
    // A copy, because `account` refers into the very list being shrunk below and must not be read
    // while its elements move.
    const QString email = account.email;
    state.sessions.removeIf([&](const DemoSession &session) { return session.email == email; });
    // Only sessions and the account go. Payments, consents and tickets stay in their lists, which
    // is why a ticket can outlive its owner.
    state.accounts.removeIf([&](const DemoAccount &each) { return each.email == email; });
    return DemoResponse::ok();
}

} // namespace

void addAdminUserRoutes(DemoRouter &api, DemoContext &context)
{
    DemoState &state = context.state;
    api.add("GET", QStringLiteral("/admin/users"),
        whenStaff(state, [&state](DemoAccount &, const DemoRequest &request, const QStringList &) {
            return DemoResponse::json(usersAnswer(state, request));
        }));
    api.add("GET", QStringLiteral("/admin/users/{}/detail"),
        onAccount(state, [](DemoState &each, DemoAccount &account, const DemoRequest &) {
            return DemoResponse::json(detailAnswer(each, account));
        }));
    api.add("POST", QStringLiteral("/admin/users/{}/reset-traffic"),
        onAccount(state, [](DemoState &, DemoAccount &account, const DemoRequest &) {
            account.usedTraffic = 0;
            return DemoResponse::ok();
        }));
    api.add("POST", QStringLiteral("/admin/users/{}/device-limit"),
        onAccount(state, [](DemoState &, DemoAccount &account, const DemoRequest &request) {
            return setDeviceLimit(account, request);
        }));
    api.add("POST", QStringLiteral("/admin/users/{}/sub-link"),
        onAccount(state, [](DemoState &each, DemoAccount &account, const DemoRequest &) {
            return DemoResponse::json({ { "url", each.subscriptionUrl(account).toStdString() } });
        }));
    // onAccount passes no captures on to the change, so the device number is bound here for each
    // request. The outer lambda checks nothing itself; the staff check happens inside onAccount,
    // before unlinkDevice runs.
    api.add("DELETE", QStringLiteral("/admin/users/{}/devices/{}"),
        [&state](const DemoRequest &request, const QStringList &captures) {
            return onAccount(
                state, [device = captures.value(1)](DemoState &each, DemoAccount &account, const DemoRequest &) {
                    return unlinkDevice(each, account, device);
                })(request, captures);
        });
    api.add("POST", QStringLiteral("/admin/users/{}/status"),
        onAccount(state,
            [](DemoState &, DemoAccount &account, const DemoRequest &request) { return setStatus(account, request); }));
    api.add("POST", QStringLiteral("/admin/users/{}/extend"),
        onAccount(state,
            [](DemoState &, DemoAccount &account, const DemoRequest &request) { return extend(account, request); }));
    // The outer whenStaff is there to learn who asks, which remove needs and onAccount drops; the
    // inner one repeats the check. Capturing `staff` by reference works because the inner handler
    // is called before this one returns and is not kept.
    api.add("DELETE", QStringLiteral("/admin/users/{}"),
        whenStaff(state, [&state](DemoAccount &staff, const DemoRequest &request, const QStringList &captures) {
            return onAccount(state, [&staff](DemoState &each, DemoAccount &account, const DemoRequest &) {
                return remove(each, staff, account);
            })(request, captures);
        }));
}

} // namespace corvane
