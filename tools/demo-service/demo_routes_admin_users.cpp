// The staff's view of accounts: search, switch off and on, extend, delete.

#include "demo_routes.h"
#include "demo_state.h"

#include <QDateTime>

#include <algorithm>

namespace corvane {

namespace {

constexpr qint64 secondsPerDay = 24 * 60 * 60;
// Longer than any plan sold; a typo of extra digits is refused.
constexpr qint64 maxExtendDays = 3650;

DemoJson userAnswer(const DemoAccount &account, qint64 now)
{
    return { { "id", account.id }, { "email", account.email.toStdString() },
        { "marzban_username", QStringLiteral("user_%1").arg(account.id).toStdString() },
        { "created_at", account.createdAt }, { "status", account.statusAt(now).toStdString() },
        { "expire", account.expireAt ? DemoJson(*account.expireAt) : DemoJson(nullptr) },
        { "devices_used", account.devices.size() }, { "devices_limit", account.devicesLimit } };
}

DemoJson usersAnswer(const DemoState &state, const DemoRequest &request)
{
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    const QString search = request.formValue(QStringLiteral("q")).trimmed();
    DemoJson list = DemoJson::array();
    for (const DemoAccount &account : state.accounts) {
        if (search.isEmpty() || account.email.contains(search, Qt::CaseInsensitive))
            list.push_back(userAnswer(account, now));
    }
    return { { "result", list } };
}

using AccountChange = std::function<DemoResponse(DemoState &, DemoAccount &, const DemoRequest &)>;

// Runs `change` on the account named by the first capture.
DemoHandler onAccount(DemoState &state, AccountChange change)
{
    return whenStaff(state,
        [&state, change = std::move(change)](DemoAccount &, const DemoRequest &request, const QStringList &captures) {
            bool isNumber = false;
            const qint64 id = captures.value(0).toLongLong(&isNumber);
            const auto found = std::find_if(state.accounts.begin(), state.accounts.end(),
                [id](const DemoAccount &account) { return account.id == id; });
            if (!isNumber || found == state.accounts.end())
                return DemoResponse::detail(404, QStringLiteral("Пользователь не найден"));
            return change(state, *found, request);
        });
}

DemoResponse done()
{
    return DemoResponse::json({ { "ok", true } });
}

DemoResponse setStatus(DemoAccount &account, const DemoRequest &request)
{
    const std::optional<DemoJson> body = request.jsonObject();
    const DemoJson status = body ? body->value("status", DemoJson()) : DemoJson();
    if (status != "active" && status != "disabled")
        return DemoResponse::detail(422, QStringLiteral("Статус: active или disabled"));
    account.status = QString::fromStdString(status.get<std::string>());
    return done();
}

// Days are added to the end date, or to now when it has passed.
DemoResponse extend(DemoAccount &account, const DemoRequest &request)
{
    const std::optional<DemoJson> body = request.jsonObject();
    const DemoJson days = body ? body->value("days", DemoJson()) : DemoJson();
    if (!days.is_number_integer() || days.get<qint64>() < 1 || days.get<qint64>() > maxExtendDays)
        return DemoResponse::detail(422, QStringLiteral("Дней: от 1 до %1").arg(maxExtendDays));
    if (!account.expireAt)
        return DemoResponse::detail(409, QStringLiteral("У аккаунта нет срока окончания"));
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    account.expireAt = std::max(*account.expireAt, now) + days.get<qint64>() * secondsPerDay;
    return done();
}

// Staff cannot delete itself: the desk would lose its last way in.
DemoResponse remove(DemoState &state, const DemoAccount &staff, const DemoAccount &account)
{
    if (account.id == staff.id)
        return DemoResponse::detail(409, QStringLiteral("Нельзя удалить свой аккаунт"));
    const QString email = account.email;
    state.sessions.removeIf([&](const DemoSession &session) { return session.email == email; });
    state.accounts.removeIf([&](const DemoAccount &each) { return each.email == email; });
    return done();
}

} // namespace

void addAdminUserRoutes(DemoRouter &api, DemoContext &context)
{
    DemoState &state = context.state;
    api.add("GET", QStringLiteral("/admin/users"),
        whenStaff(state, [&state](DemoAccount &, const DemoRequest &request, const QStringList &) {
            return DemoResponse::json(usersAnswer(state, request));
        }));
    api.add("POST", QStringLiteral("/admin/users/{}/status"),
        onAccount(state,
            [](DemoState &, DemoAccount &account, const DemoRequest &request) { return setStatus(account, request); }));
    api.add("POST", QStringLiteral("/admin/users/{}/extend"),
        onAccount(state,
            [](DemoState &, DemoAccount &account, const DemoRequest &request) { return extend(account, request); }));
    api.add("DELETE", QStringLiteral("/admin/users/{}"),
        whenStaff(state, [&state](DemoAccount &staff, const DemoRequest &request, const QStringList &captures) {
            return onAccount(state, [&staff](DemoState &each, DemoAccount &account, const DemoRequest &) {
                return remove(each, staff, account);
            })(request, captures);
        }));
}

} // namespace corvane
