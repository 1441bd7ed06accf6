/*
 * Serves the support desk: reads ask request() for parsed JSON and turn it into records, while
 * writes post a JSON object to a path below the ticket. Tickets and threads are also handed the
 * wall clock's present time when they are built. The answer to a reply or a status change is
 * dropped, so a caller that wants the new state has to read the ticket again.
 */
#include "api/client.h"
#include "api/form_query.h"
#include "api/records/support_list.h"
#include "api/support_message_body.h"

namespace corvane {

namespace {

QString ticketPath(qint64 ticketId, const char *tail)
{
    // The tail brings its own slash: ticket 7 with "/status" gives
    // "/admin/support/tickets/7/status", and an empty tail addresses the ticket itself.
    return QStringLiteral("/admin/support/tickets/%1%2").arg(ticketId).arg(QLatin1String(tail));
}

} // namespace

QCoro::Task<AdminSupportSummary> ApiClient::adminSupportSummary()
{
    const Json answer = co_await request("GET", QStringLiteral("/admin/support/summary"));
    co_return AdminSupportSummary::fromJson(answer);
}

QCoro::Task<QList<SupportTicket>> ApiClient::adminSupportTickets(QString status, QString search)
{
    // The search goes even when empty. The status is one of the desk's own
    // filter names; it is escaped all the same so no text can add a parameter.
    const QString path = QStringLiteral("/admin/support/tickets?status=") + formQueryValue(status)
        + QStringLiteral("&q=") + formQueryValue(search);
    const Json answer = co_await request("GET", path);
    QList<SupportTicket> tickets;
    for (const Json &item : supportObjects(answer, "result"))
        tickets.append(SupportTicket::fromJson(item, m_clock.wallNow()));
    co_return tickets;
}

QCoro::Task<SupportThread> ApiClient::adminSupportThread(qint64 ticketId)
{
    const Json answer = co_await request("GET", ticketPath(ticketId, ""));
    co_return SupportThread::fromJson(answer, m_clock.wallNow());
}

QCoro::Task<> ApiClient::adminSupportReply(qint64 ticketId, QString text, std::optional<QByteArray> picture)
{
    Json body = Json::object();
    // Text and picture go through the same helper as the user's own replies, so both sides send
    // one message format.
    addSupportMessage(body, text, picture);
    co_await request("POST", ticketPath(ticketId, "/messages"), body);
}

QCoro::Task<> ApiClient::adminSupportStatus(qint64 ticketId, QString status)
{
    Json body = Json::object();
    body["status"] = status.toStdString();
    co_await request("POST", ticketPath(ticketId, "/status"), body);
}

} // namespace corvane
