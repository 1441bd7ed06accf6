/*
 * Turns each staff operation into one call of request() or list() and, where there is something to
 * read, the answer into records. Small helpers build the user paths, the optional filters and the
 * bodies with a single key, so the operations differ mainly in path, method and record type. Those
 * that answer nothing still wait for the service, and a refusal reaches the caller as the
 * exception request() throws. Nothing is kept between calls.
 */
#include "api/client.h"
#include "api/form_query.h"
#include "api/json_fields.h"
#include "api/records/admin_fields.h"

namespace corvane {

namespace {

// Works for a type with a static fromJson() that takes a Json. If it throws for one item, the
// exception goes to the caller and no partial list is returned.
template<typename Record> QList<Record> recordsOf(const QList<Json> &items)
{
    QList<Record> records;
    records.reserve(items.size());
    for (const Json &item : items)
        records.append(Record::fromJson(item));
    return records;
}

// `path`, followed by "?name=value" only when there is a value to send.
QString withFilter(QString path, const char *name, const QString &value)
{
    // With "q" and "abc", "/admin/users" becomes "/admin/users?q=abc"; with an empty value it
    // stays as it is.
    if (value.isEmpty())
        return path;
    return path + QLatin1Char('?') + QLatin1String(name) + QLatin1Char('=') + formQueryValue(value);
}

// The tail brings its own leading slash: 7 and "/detail" give "/admin/users/7/detail". Without a
// tail the path names the user itself.
QString userPath(qint64 userId, const char *tail = "")
{
    return QStringLiteral("/admin/users/%1%2").arg(userId).arg(QLatin1String(tail));
}

// For example, "days" and 30 give {"days":30}.
Json bodyWith(const char *key, Json value)
{
    Json body = Json::object();
    body[key] = std::move(value);
    return body;
}

} // namespace

QCoro::Task<QList<AdminDay>> ApiClient::adminCharts(qint64 days)
{
    // A number can go straight into the query; typed text has to pass through withFilter().
    const QList<Json> items = co_await list(QStringLiteral("/admin/charts?days=%1").arg(days));
    co_return recordsOf<AdminDay>(items);
}

QCoro::Task<AdminStats> ApiClient::adminStats()
{
    const Json answer = co_await request("GET", QStringLiteral("/admin/stats"));
    co_return AdminStats::fromJson(answer);
}

QCoro::Task<AdminSystem> ApiClient::adminSystem()
{
    const Json answer = co_await request("GET", QStringLiteral("/admin/system"));
    co_return AdminSystem::fromJson(answer);
}

QCoro::Task<QList<AdminUser>> ApiClient::adminUsers(QString search)
{
    const QList<Json> items = co_await list(withFilter(QStringLiteral("/admin/users"), "q", search));
    co_return recordsOf<AdminUser>(items);
}

QCoro::Task<Json> ApiClient::adminUserDetail(qint64 userId)
{
    // Handed on as plain JSON, with no record type in between: the caller picks out the keys.
    co_return co_await request("GET", userPath(userId, "/detail"));
}

QCoro::Task<> ApiClient::adminDeleteUser(qint64 userId)
{
    co_await request("DELETE", userPath(userId));
}

QCoro::Task<> ApiClient::adminSetUserStatus(qint64 userId, QString status)
{
    // The status goes out as given; which values are accepted is not decided here.
    co_await request("POST", userPath(userId, "/status"), bodyWith("status", status.toStdString()));
}

QCoro::Task<> ApiClient::adminResetTraffic(qint64 userId)
{
    // No body is given, so request() sends "{}".
    co_await request("POST", userPath(userId, "/reset-traffic"));
}

QCoro::Task<> ApiClient::adminSetDeviceLimit(qint64 userId, std::optional<qint64> limit)
{
    // Null gives the account back the plan's limit.
    const Json value = limit ? Json(*limit) : Json(nullptr);
    // The key is present in both cases: a limit of 3 sends {"limit":3}, no limit sends
    // {"limit":null}.
    co_await request("POST", userPath(userId, "/device-limit"), bodyWith("limit", value));
}

QCoro::Task<> ApiClient::adminExtendUser(qint64 userId, qint64 days)
{
    co_await request("POST", userPath(userId, "/extend"), bodyWith("days", days));
}

QCoro::Task<QString> ApiClient::adminSubLink(qint64 userId)
{
    const Json answer = co_await request("POST", userPath(userId, "/sub-link"));
    // The link is the only part of the answer that is used.
    co_return json::requiredText(answer, "url");
}

QCoro::Task<> ApiClient::adminUnlinkDevice(qint64 userId, qint64 deviceId)
{
    // The device number is added after the tail: user 7 and device 3 give
    // "/admin/users/7/devices/3".
    co_await request("DELETE", userPath(userId, "/devices/") + QString::number(deviceId));
}

QCoro::Task<QList<AdminPayment>> ApiClient::adminPayments()
{
    const QList<Json> items = co_await list(QStringLiteral("/admin/payments"));
    co_return recordsOf<AdminPayment>(items);
}

QCoro::Task<QList<AdminConsent>> ApiClient::adminConsents(QString email)
{
    // The parameter is called "email" here, while the user search sends "q".
    const QList<Json> items = co_await list(withFilter(QStringLiteral("/admin/consents"), "email", email));
    co_return recordsOf<AdminConsent>(items);
}

QCoro::Task<QList<AdminLead>> ApiClient::adminLeads()
{
    const QList<Json> items = co_await list(QStringLiteral("/admin/leads"));
    co_return recordsOf<AdminLead>(items);
}

QCoro::Task<> ApiClient::adminSetLeadStatus(qint64 leadId, QString status)
{
    co_await request(
        "POST", QStringLiteral("/admin/leads/%1/status").arg(leadId), bodyWith("status", status.toStdString()));
}

QCoro::Task<QList<AdminServer>> ApiClient::adminServers()
{
    const QList<Json> items = co_await list(QStringLiteral("/admin/servers"));
    co_return recordsOf<AdminServer>(items);
}

QCoro::Task<> ApiClient::adminReconnectServer(qint64 nodeId)
{
    co_await request("POST", QStringLiteral("/admin/servers/%1/reconnect").arg(nodeId));
}

QCoro::Task<Json> ApiClient::adminInstalls(qint64 days)
{
    // Plain JSON again, as with adminUserDetail().
    co_return co_await request("GET", QStringLiteral("/admin/installs?days=%1").arg(days));
}

QCoro::Task<std::optional<bool>> ApiClient::publishAnnouncement(QString title, QString body, bool push)
{
    Json payload = Json::object();
    payload["title"] = title.toStdString();
    payload["body"] = body.toStdString();
    payload["push"] = push;
    const Json answer = co_await request("POST", QStringLiteral("/admin/announcement"), payload);
    const auto pushed = answer.find("pushed");
    // Tested first because requiredBoolean() is for a key that has to be there. A missing or null
    // "pushed" means "not said", which the caller can tell apart from false.
    if (pushed == answer.end() || pushed->is_null())
        co_return std::nullopt;
    co_return json::requiredBoolean(answer, "pushed");
}

QCoro::Task<> ApiClient::clearAnnouncement()
{
    // The same path as publishing; only the method differs.
    co_await request("DELETE", QStringLiteral("/admin/announcement"));
}

} // namespace corvane
