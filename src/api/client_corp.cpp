/*
 * Calls the corporate part of the API. Reads fetch a list of JSON items and convert them one by
 * one in the order received, so an exception from one record fails the whole read. Changes hand
 * the service's JSON back unconverted and leave its meaning to the caller. No state is kept here,
 * so lists read before a change have to be fetched again to show it.
 */
#include "api/client.h"

namespace corvane {

namespace {

QString wardPath(qint64 wardId)
{
    // Ward 7 gives "/corp/wards/7"; device, status and removal calls all build on this path.
    return QStringLiteral("/corp/wards/%1").arg(wardId);
}

} // namespace

QCoro::Task<CorpInfo> ApiClient::corpInfo()
{
    const Json answer = co_await request("GET", QStringLiteral("/corp/info"));
    co_return CorpInfo::fromJson(answer);
}

QCoro::Task<QList<CorpWard>> ApiClient::corpWards()
{
    const QList<Json> items = co_await list(QStringLiteral("/corp/wards"));
    QList<CorpWard> wards;
    for (const Json &item : items)
        wards.append(CorpWard::fromJson(item));
    co_return wards;
}

QCoro::Task<QList<CorpDevice>> ApiClient::corpDevices(qint64 wardId)
{
    const QList<Json> items = co_await list(wardPath(wardId) + QStringLiteral("/devices"));
    QList<CorpDevice> devices;
    for (const Json &item : items)
        devices.append(CorpDevice::fromJson(item));
    co_return devices;
}

QCoro::Task<Json> ApiClient::addEmployee(QString email, QString name)
{
    Json body = Json::object();
    body["email"] = email.toStdString();
    body["name"] = name.toStdString();
    co_return co_await request("POST", QStringLiteral("/corp/employees"), body);
}

// The employee is addressed by the ward's id, although addEmployee() posts to a different path,
// "/corp/employees".
QCoro::Task<Json> ApiClient::removeEmployee(qint64 wardId)
{
    co_return co_await request("DELETE", wardPath(wardId));
}

QCoro::Task<Json> ApiClient::setEmployeeActive(qint64 wardId, bool active)
{
    Json body = Json::object();
    body["active"] = active;
    co_return co_await request("POST", wardPath(wardId) + QStringLiteral("/status"), body);
}

QCoro::Task<Json> ApiClient::dropCorpDevice(qint64 wardId, qint64 deviceId)
{
    // arg() binds before the plus, so it fills only the device part: ward 7 and device 3 give
    // "/corp/wards/7/devices/3".
    co_return co_await request("DELETE", wardPath(wardId) + QStringLiteral("/devices/%1").arg(deviceId));
}

} // namespace corvane
