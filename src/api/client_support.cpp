#include "api/api_exception.h"
#include "api/client.h"
#include "api/records/support_list.h"
#include "api/support_message_body.h"

namespace corvane {

namespace {

// Pictures are screenshots; anything far larger is not one.
constexpr qint64 maxPictureBytes = 16 * 1024 * 1024;

// The picture's name as one path segment: a name from the service must not
// move the request to another path of the API (the token goes with it).
QString pictureSegment(const QString &name)
{
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        throw Failure(QStringLiteral("Картинка недоступна"));
    return QString::fromLatin1(QUrl::toPercentEncoding(name));
}

} // namespace

QCoro::Task<SupportSummary> ApiClient::supportSummary()
{
    const Json answer = co_await request("GET", QStringLiteral("/support/summary"));
    co_return SupportSummary::fromJson(answer);
}

QCoro::Task<QList<SupportTicket>> ApiClient::supportTickets()
{
    const Json answer = co_await request("GET", QStringLiteral("/support/tickets"));
    QList<SupportTicket> tickets;
    for (const Json &item : supportObjects(answer, "result"))
        tickets.append(SupportTicket::fromJson(item, m_clock.wallNow()));
    co_return tickets;
}

QCoro::Task<SupportThread> ApiClient::supportThread(qint64 ticketId)
{
    const Json answer = co_await request("GET", QStringLiteral("/support/tickets/%1").arg(ticketId));
    co_return SupportThread::fromJson(answer, m_clock.wallNow());
}

QCoro::Task<Json> ApiClient::supportReply(qint64 ticketId, QString text, std::optional<QByteArray> picture)
{
    Json body = Json::object();
    addSupportMessage(body, text, picture);
    co_return co_await request("POST", QStringLiteral("/support/tickets/%1/messages").arg(ticketId), body);
}

QCoro::Task<SupportTicket> ApiClient::createSupportTicket(
    QString subject, QString text, std::optional<QByteArray> picture, std::optional<Json> diagnostics)
{
    Json body = Json::object();
    body["subject"] = subject.toStdString();
    addSupportMessage(body, text, picture);
    if (diagnostics)
        body["diagnostics"] = std::move(*diagnostics);
    const Json answer = co_await request("POST", QStringLiteral("/support/tickets"), body);
    co_return SupportTicket::fromJson(answer, m_clock.wallNow());
}

QCoro::Task<QByteArray> ApiClient::supportFile(QString name)
{
    const QString path = QStringLiteral("/support/files/") + pictureSegment(name);
    // Transport failures go to the caller as they are: the screen shows the
    // picture as missing either way.
    const HttpResponse response = co_await m_endpoints.send(
        apiUri(path), issuer("GET", QByteArray(), Identity::withHeaders, maxPictureBytes), 20s, 15s);
    if (response.statusCode != 200)
        throw ApiException(response.statusCode, QStringLiteral("Картинка недоступна"));
    co_return response.body;
}

} // namespace corvane
