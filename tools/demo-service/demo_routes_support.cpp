// The user's side of support: tickets, their threads and the pictures
// attached to messages.

#include "demo_routes.h"
#include "demo_state.h"
#include "demo_support_answers.h"

#include <QDateTime>
#include <QTimer>

#include <algorithm>

namespace corvane {

namespace {

// A picture larger than this is refused rather than kept in memory.
constexpr qsizetype maxPictureBytes = 5 * 1024 * 1024;

// Adds up the unread counters of the account's own tickets: tickets with 2, 0 and 1 unread replies
// give 3.
DemoJson summaryAnswer(const DemoState &state, const DemoAccount &account)
{
    qint64 unread = 0;
    for (const DemoTicket &ticket : state.tickets) {
        if (ticket.email == account.email)
            unread += ticket.unread;
    }
    return { { "unread", unread }, { "push_topic", QStringLiteral("user-%1").arg(account.id).toStdString() } };
}

} // namespace

// Declared outside the unnamed namespace so that other files can use it too; threadAnswer embeds
// the same object.
DemoJson ticketAnswer(const DemoTicket &ticket)
{
    // A ticket without messages has no last one, and last() on an empty list is not allowed, so
    // null stands for that case and yields an empty text and false below.
    const DemoMessage *last = ticket.messages.isEmpty() ? nullptr : &ticket.messages.last();
    return { { "id", ticket.id }, { "subject", ticket.subject.toStdString() },
        { "status", ticket.status.toStdString() }, { "unread", ticket.unread },
        { "updated_at", isoUtc(ticket.updatedAt) }, { "last_text", last ? last->text.toStdString() : std::string() },
        { "last_from_admin", last && last->fromAdmin }, { "email", ticket.email.toStdString() } };
}

namespace {

DemoJson ticketsAnswer(const DemoState &state, const DemoAccount &account)
{
    // Pointers into state.tickets spare copying the threads; they stay valid because the list is
    // not changed before the answer is built.
    QList<const DemoTicket *> own;
    for (const DemoTicket &ticket : state.tickets) {
        if (ticket.email == account.email)
            own.append(&ticket);
    }
    // Newest change first; the stable sort keeps tickets updated in the same second in their
    // stored order.
    std::stable_sort(
        own.begin(), own.end(), [](const DemoTicket *a, const DemoTicket *b) { return a->updatedAt > b->updatedAt; });
    DemoJson list = DemoJson::array();
    for (const DemoTicket *ticket : std::as_const(own))
        list.push_back(ticketAnswer(*ticket));
    return { { "result", list } };
}

} // namespace

// Messages go out in stored order, which is the order they were written, as appendMessage adds at
// the end. A picture is sent as its file name, to be fetched through the files route.
DemoJson threadAnswer(const DemoTicket &ticket)
{
    DemoJson messages = DemoJson::array();
    for (const DemoMessage &message : ticket.messages) {
        messages.push_back({ { "id", message.id }, { "from_admin", message.fromAdmin },
            { "author", message.author.toStdString() }, { "text", message.text.toStdString() },
            { "image", message.image ? DemoJson(message.image->toStdString()) : DemoJson(nullptr) },
            { "created_at", isoUtc(message.createdAt) } });
    }
    return { { "ticket", ticketAnswer(ticket) }, { "messages", messages }, { "diagnostics", ticket.diagnostics },
        { "user", nullptr } };
}

// Checks a message without touching the state. The caller must look at error first: when it is
// set, text and picture may be missing or half filled.
MessageInput readMessage(const DemoJson &body)
{
    MessageInput input;
    const auto refuse = [&input](const QString &text) {
        input.error = DemoResponse::detail(422, text);
        return input;
    };
    // An absent text is fine, since a picture alone can be a message, but a null or a number is
    // refused here; value() below would throw on it.
    if (body.contains("text") && !body.at("text").is_string())
        return refuse(QStringLiteral("Текст сообщения должен быть строкой"));
    input.text = QString::fromStdString(body.value("text", std::string())).trimmed();
    // A null image means the same as no image.
    if (body.contains("image") && !body.at("image").is_null()) {
        const DemoJson &image = body.at("image");
        // The strict option makes decoding fail at an invalid character; by default Qt skips such
        // characters and would accept a damaged picture as different bytes.
        const auto decoded = image.is_string()
            ? QByteArray::fromBase64Encoding(
                QByteArray::fromStdString(image.get<std::string>()), QByteArray::AbortOnBase64DecodingErrors)
            : QByteArray::FromBase64Result {};
        if (!image.is_string() || !decoded || decoded.decoded.isEmpty())
            return refuse(QStringLiteral("Картинка повреждена"));
        // Measured on the decoded bytes, since Base64 text is about a third longer than its
        // content. A picture of exactly 5242880 bytes still passes.
        if (decoded.decoded.size() > maxPictureBytes)
            return refuse(QStringLiteral("Картинка слишком большая"));
        input.picture = *decoded;
    }
    // The text was trimmed above, so a message of blanks without a picture counts as empty.
    if (input.text.isEmpty() && !input.picture)
        return refuse(QStringLiteral("Напишите сообщение"));
    return input;
}

// Used for both sides of a thread. Status and unread count are left to the callers, because they
// differ for a user's message and a staff answer.
void appendMessage(
    DemoState &state, DemoTicket &ticket, const QString &author, bool fromAdmin, const MessageInput &input)
{
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    // Ids count within one ticket: the first message is 1, and after 4 comes 5. They do not
    // identify a message across tickets.
    DemoMessage message { ticket.messages.isEmpty() ? 1 : ticket.messages.last().id + 1, fromAdmin, author, input.text,
        std::nullopt, now };
    // The bytes are stored under a fresh random name, and the message keeps just that name;
    // picture() needs both to serve the file.
    if (input.picture) {
        const QString name = QStringLiteral("upload-%1.img").arg(randomHex(12));
        state.supportFiles.insert(name, *input.picture);
        message.image = name;
    }
    ticket.messages.append(message);
    ticket.updatedAt = now;
}

namespace {

// The staff's own answer a while after a user wrote, so that a person trying
// the demo sees a reply arrive in an open conversation.
void answerLater(DemoState &state, qint64 ticketId)
{
    // A delay of zero or less turns the automatic answer off.
    if (state.supportReplyAfterMs <= 0)
        return;
    // Captures the id rather than the ticket, because the list may change, or the ticket be copied
    // into it, before the timer fires. If no ticket has the id by then, nothing happens. The state
    // itself must outlive the timer.
    QTimer::singleShot(state.supportReplyAfterMs, [&state, ticketId] {
        for (DemoTicket &ticket : state.tickets) {
            if (ticket.id != ticketId)
                continue;
            MessageInput answer;
            answer.text = QStringLiteral("Спасибо, получили! Уже разбираемся и ответим здесь же.");
            appendMessage(state, ticket, QStringLiteral("Поддержка"), true, answer);
            ticket.status = QStringLiteral("in_progress");
            // Counts towards the summary until the user opens the thread, which sets it back to
            // zero.
            ++ticket.unread;
        }
    });
}

// A user's message sets the ticket to "open" even after the staff answer had moved it to
// "in_progress". Each message schedules its own answer, so two quick messages bring two.
void appendUserMessage(DemoState &state, DemoTicket &ticket, const DemoAccount &account, const MessageInput &input)
{
    appendMessage(state, ticket, account.email, false, input);
    ticket.status = QStringLiteral("open");
    answerLater(state, ticket.id);
}

DemoResponse reply(DemoState &state, DemoAccount &account, const DemoRequest &request, const QString &ticketId)
{
    // Looked up by owner and id together, so another user's ticket is answered like a missing one.
    // Text that is not a number is looked up as 0.
    DemoTicket *ticket = state.ticketOf(account.email, ticketId.toLongLong());
    if (!ticket)
        return DemoResponse::detail(404, QStringLiteral("Обращение не найдено"));
    const std::optional<DemoJson> body = request.jsonObject();
    // A missing or malformed body is treated as an empty object, which readMessage refuses for
    // having neither text nor picture.
    const MessageInput input = readMessage(body.value_or(DemoJson::object()));
    if (input.error)
        return *input.error;
    appendUserMessage(state, *ticket, account, input);
    return DemoResponse::json({ { "ok", true }, { "id", ticket->messages.last().id } });
}

// Everything that can be refused is checked before an id is taken or a picture stored, so a
// refused request leaves no trace in the state.
DemoResponse createTicket(DemoState &state, DemoAccount &account, const DemoRequest &request)
{
    const std::optional<DemoJson> body = request.jsonObject();
    if (!body || !body->contains("subject") || !body->at("subject").is_string())
        return DemoResponse::detail(422, QStringLiteral("Укажите тему обращения"));
    // An empty subject is the client's "no subject" (nothing or "Другое" chosen).
    const QString subject = QString::fromStdString(body->at("subject").get<std::string>()).trimmed();
    // Diagnostics may be absent or null, and the ticket then holds an empty object; other
    // non-object values are refused.
    const bool diagnosticsGiven = body->contains("diagnostics") && !body->at("diagnostics").is_null();
    if (diagnosticsGiven && !body->at("diagnostics").is_object())
        return DemoResponse::detail(422, QStringLiteral("Диагностика должна быть объектом"));
    const MessageInput input = readMessage(*body);
    if (input.error)
        return *input.error;

    // Ids run across the tickets of all users: with 3 the highest so far the new one is 4, and the
    // first ticket ever is 1.
    qint64 lastId = 0;
    for (const DemoTicket &each : std::as_const(state.tickets))
        lastId = std::max(lastId, each.id);
    DemoTicket ticket { lastId + 1, account.email, subject, QStringLiteral("open"), 0, 0, {},
        diagnosticsGiven ? body->at("diagnostics") : DemoJson::object() };
    // Fills in the first message and updatedAt while the ticket is still local, so the stored copy
    // is complete. The delayed answer finds that copy by id, as its timer cannot fire before
    // control returns to the event loop.
    appendUserMessage(state, ticket, account, input);
    state.tickets.append(ticket);
    return DemoResponse::json(ticketAnswer(ticket));
}

// Pictures are private to the ticket's owner and the staff.
DemoResponse picture(const DemoState &state, const DemoAccount &account, const QString &name)
{
    // The right to see a picture comes from the ticket whose message names it; a message without a
    // picture has an empty optional, which equals no name.
    const bool visible = std::any_of(state.tickets.begin(), state.tickets.end(), [&](const DemoTicket &ticket) {
        return (account.isAdmin || ticket.email == account.email)
            && std::any_of(ticket.messages.begin(), ticket.messages.end(),
                [&](const DemoMessage &message) { return message.image == name; });
    });
    const auto file = state.supportFiles.constFind(name);
    // A picture the user may not see and one that does not exist get the same 404.
    if (!visible || file == state.supportFiles.cend())
        return DemoResponse::detail(404, QStringLiteral("Картинка недоступна"));
    // The type is read from the leading bytes, since the stored name ends in ".img" whatever was
    // uploaded. Other formats are accepted too but served as plain binary data.
    const QByteArray type = file->startsWith("\x89PNG") ? "image/png"
        : file->startsWith("\xff\xd8")                  ? "image/jpeg"
                                                        : "application/octet-stream";
    return { 200, type, *file };
}

} // namespace

// Each route sits behind whenSignedIn, which supplies the account that the handlers then use to
// narrow tickets and pictures to their owner.
void addSupportRoutes(DemoRouter &api, DemoContext &context)
{
    DemoState &state = context.state;
    api.add("GET", QStringLiteral("/support/summary"),
        whenSignedIn(state, [&state](DemoAccount &account, const DemoRequest &, const QStringList &) {
            return DemoResponse::json(summaryAnswer(state, account));
        }));
    api.add("GET", QStringLiteral("/support/tickets"),
        whenSignedIn(state, [&state](DemoAccount &account, const DemoRequest &, const QStringList &) {
            return DemoResponse::json(ticketsAnswer(state, account));
        }));
    api.add("POST", QStringLiteral("/support/tickets"),
        whenSignedIn(state, [&state](DemoAccount &account, const DemoRequest &request, const QStringList &) {
            return createTicket(state, account, request);
        }));
    api.add("GET", QStringLiteral("/support/tickets/{}"),
        whenSignedIn(state, [&state](DemoAccount &account, const DemoRequest &, const QStringList &captures) {
            DemoTicket *ticket = state.ticketOf(account.email, captures.value(0).toLongLong());
            if (!ticket)
                return DemoResponse::detail(404, QStringLiteral("Обращение не найдено"));
            // Reading the thread is what marks support's replies as seen.
            ticket->unread = 0;
            // Built after the counter is cleared, so this answer already shows zero unread.
            return DemoResponse::json(threadAnswer(*ticket));
        }));
    api.add("POST", QStringLiteral("/support/tickets/{}/messages"),
        whenSignedIn(state, [&state](DemoAccount &account, const DemoRequest &request, const QStringList &captures) {
            return reply(state, account, request, captures.value(0));
        }));
    api.add("GET", QStringLiteral("/support/files/{}"),
        whenSignedIn(state, [&state](DemoAccount &account, const DemoRequest &, const QStringList &captures) {
            return picture(state, account, captures.value(0));
        }));
}

} // namespace corvane
