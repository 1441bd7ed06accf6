// The staff's support desk: every user's tickets, answered as support.

#include "demo_routes.h"
#include "demo_state.h"
#include "demo_support_answers.h"

#include <algorithm>

namespace corvane {

namespace {

// Lets staff list all tickets, read one, answer it and move its status, working directly on the
// tickets in the shared state. The single-ticket routes go through onTicket, which checks for
// staff, finds the ticket and answers 404 itself, so their handlers always start with an existing
// ticket. Two different things are called unread here: the summary works its figure out from who
// wrote last, while the ticket's own counter goes up with each staff reply.
const QStringList ticketStatuses { QStringLiteral("open"), QStringLiteral("in_progress"), QStringLiteral("resolved") };

// The pointer leads into the stored list, so it must not be kept past a change that adds or
// removes tickets.
DemoTicket *ticketById(DemoState &state, const QString &id)
{
    bool isNumber = false;
    const qint64 wanted = id.toLongLong(&isNumber);
    const auto found = std::find_if(
        state.tickets.begin(), state.tickets.end(), [&](const DemoTicket &ticket) { return ticket.id == wanted; });
    // Text that is no number leaves `wanted` at 0, so the flag is needed to keep it from matching
    // a ticket with that id.
    return !isNumber || found == state.tickets.end() ? nullptr : &*found;
}

// Counts tickets, not messages: three unanswered messages in one ticket add one to unread. Status
// plays no part in that figure, so a resolved ticket whose user wrote last is in it too.
DemoJson summaryAnswer(const DemoState &state)
{
    qint64 inProgress = 0;
    qint64 open = 0;
    qint64 unread = 0;
    for (const DemoTicket &ticket : state.tickets) {
        inProgress += ticket.status == QLatin1String("in_progress");
        open += ticket.status == QLatin1String("open");
        // Staff has not answered yet when the user wrote last.
        unread += !ticket.messages.isEmpty() && !ticket.messages.last().fromAdmin;
    }
    return { { "in_progress", inProgress }, { "open", open }, { "unread", unread } };
}

bool statusMatches(const QString &filter, const QString &status)
{
    // "active" is everything still waiting to be solved.
    if (filter == QLatin1String("active"))
        return status != QLatin1String("resolved");
    // An unknown filter is not refused; it is compared with the status like any other word and
    // simply finds no ticket that lacks it.
    return filter.isEmpty() || filter == QLatin1String("all") || filter == status;
}

// "all", "active" or a status, and a text found in the subject or the
// owner's e-mail.
DemoJson ticketsAnswer(const DemoState &state, const DemoRequest &request)
{
    const QString status = request.formValue(QStringLiteral("status"));
    const QString search = request.formValue(QStringLiteral("q")).trimmed();
    // Pointers let the sort reorder the result without copying tickets or touching the stored
    // order. They hold because nothing changes the ticket list in this function.
    QList<const DemoTicket *> found;
    for (const DemoTicket &ticket : state.tickets) {
        const bool textMatches = search.isEmpty() || ticket.subject.contains(search, Qt::CaseInsensitive)
            || ticket.email.contains(search, Qt::CaseInsensitive);
        if (statusMatches(status, ticket.status) && textMatches)
            found.append(&ticket);
    }
    // Latest change first; tickets updated in the same second keep their stored order.
    std::stable_sort(found.begin(), found.end(),
        [](const DemoTicket *a, const DemoTicket *b) { return a->updatedAt > b->updatedAt; });
    DemoJson list = DemoJson::array();
    for (const DemoTicket *ticket : std::as_const(found))
        list.push_back(ticketAnswer(*ticket));
    return { { "result", list } };
}

// What the app reported about a device; older apps left parts out.
DemoJson deviceAnswer(const DemoDevice &device)
{
    // Parts that were not reported are left out of the answer instead of being sent as null.
    DemoJson answer { { "name", device.name.toStdString() } };
    if (device.appVersion)
        answer["app_version"] = device.appVersion->toStdString();
    if (device.model)
        answer["model"] = device.model->toStdString();
    return answer;
}

// None once the ticket's owner has deleted the account.
std::optional<DemoJson> userAnswer(DemoState &state, const QString &email)
{
    // The ticket is tied to its owner by e-mail alone, so the account has to be looked up each
    // time and may be gone.
    const DemoAccount *account = state.accountByEmail(email);
    if (!account)
        return std::nullopt;
    DemoJson devices = DemoJson::array();
    for (const DemoDevice &device : account->devices)
        devices.push_back(deviceAnswer(device));
    return DemoJson { { "id", account->id }, { "email", email.toStdString() },
        { "status", account->status.toStdString() },
        { "expire", account->expireAt ? DemoJson(*account->expireAt) : DemoJson(nullptr) },
        { "devices_used", account->devices.size() }, { "devices_limit", account->deviceLimit() },
        { "devices", devices } };
}

// The message is read and checked before anything is written, so a refused one leaves the ticket
// as it was.
DemoResponse reply(DemoState &state, DemoTicket &ticket, const DemoRequest &request)
{
    const MessageInput input = readMessage(request.jsonObject().value_or(DemoJson::object()));
    if (input.error)
        return *input.error;
    appendMessage(state, ticket, QStringLiteral("Поддержка"), true, input);
    ++ticket.unread;
    // Only an open ticket moves on by itself; a reply to a resolved one leaves it resolved.
    if (ticket.status == QLatin1String("open"))
        ticket.status = QStringLiteral("in_progress");
    // Relies on appendMessage having put the new message at the end of the list.
    return DemoResponse::json({ { "ok", true }, { "id", ticket.messages.last().id } });
}

// Any of the three statuses may follow any other, so a resolved ticket can be opened again.
DemoResponse setStatus(DemoTicket &ticket, const DemoRequest &request)
{
    const std::optional<DemoJson> body = request.jsonObject();
    // `contains` comes before `at`, which throws on a missing key. A missing or non-string status
    // becomes an empty string, which is not in the list and gets 422.
    const QString status = body && body->contains("status") && body->at("status").is_string()
        ? QString::fromStdString(body->at("status").get<std::string>())
        : QString();
    if (!ticketStatuses.contains(status))
        return DemoResponse::detail(422, QStringLiteral("Статус: open, in_progress или resolved"));
    ticket.status = status;
    return DemoResponse::ok();
}

// Runs `change` on the ticket named by the first capture.
DemoHandler onTicket(DemoState &state, std::function<DemoResponse(DemoTicket &, const DemoRequest &)> change)
{
    return whenStaff(state,
        [&state, change = std::move(change)](DemoAccount &, const DemoRequest &request, const QStringList &captures) {
            // value(0) gives an empty string if there is no capture, which ticketById rejects as
            // no number.
            DemoTicket *ticket = ticketById(state, captures.value(0));
            if (!ticket)
                return DemoResponse::detail(404, QStringLiteral("Обращение не найдено"));
            return change(*ticket, request);
        });
}

} // namespace

void addAdminSupportRoutes(DemoRouter &api, DemoContext &context)
{
    DemoState &state = context.state;
    api.add("GET", QStringLiteral("/admin/support/summary"),
        whenStaff(state, [&state](DemoAccount &, const DemoRequest &, const QStringList &) {
            return DemoResponse::json(summaryAnswer(state));
        }));
    api.add("GET", QStringLiteral("/admin/support/tickets"),
        whenStaff(state, [&state](DemoAccount &, const DemoRequest &request, const QStringList &) {
            return DemoResponse::json(ticketsAnswer(state, request));
        }));
    api.add("GET", QStringLiteral("/admin/support/tickets/{}"),
        onTicket(state, [&state](DemoTicket &ticket, const DemoRequest &) {
            DemoJson thread = threadAnswer(ticket);
            // With the owner's account gone the thread is still shown, only without the "user"
            // key.
            if (const std::optional<DemoJson> user = userAnswer(state, ticket.email))
                thread["user"] = *user;
            return DemoResponse::json(thread);
        }));
    api.add("POST", QStringLiteral("/admin/support/tickets/{}/messages"),
        onTicket(
            state, [&state](DemoTicket &ticket, const DemoRequest &request) { return reply(state, ticket, request); }));
    api.add("POST", QStringLiteral("/admin/support/tickets/{}/status"),
        onTicket(state, [](DemoTicket &ticket, const DemoRequest &request) { return setStatus(ticket, request); }));
}

} // namespace corvane
