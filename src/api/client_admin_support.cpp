#include "api/client.h"

namespace corvane {

namespace {

QString ticketPath(qint64 ticketId, const char *tail)
{
    return QStringLiteral("/admin/support/tickets/%1%2").arg(ticketId).arg(QLatin1String(tail));
}

} // namespace

QCoro::Task<AdminSupportSummary> ApiClient::adminSupportSummary()
{
    const Json answer = co_await request("GET", QStringLiteral("/admin/support/summary"));
    co_return AdminSupportSummary::fromJson(answer);
}

QCoro::Task<> ApiClient::adminSupportReply(qint64 ticketId, QString text, std::optional<QByteArray> picture)
{
    Json body = Json::object();
    body["text"] = text.toStdString();
    if (picture)
        body["image"] = picture->toBase64().toStdString();
    co_await request("POST", ticketPath(ticketId, "/messages"), body);
}

QCoro::Task<> ApiClient::adminSupportStatus(qint64 ticketId, QString status)
{
    Json body = Json::object();
    body["status"] = status.toStdString();
    co_await request("POST", ticketPath(ticketId, "/status"), body);
}

} // namespace corvane
