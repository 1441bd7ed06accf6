#include "screens/support/ticket_chat_model.h"

#include "api/client.h"
#include "common/detached.h"

namespace corvane {

namespace {

Q_LOGGING_CATEGORY(lcTicketChat, "corvane.support.chat")

// The service answers a reply with an object nobody reads.
QCoro::Task<> discardAnswer(QCoro::Task<Json> reply)
{
    co_await std::move(reply);
}

} // namespace

TicketChatModel::TicketChatModel(TicketChatContext context, QObject *parent)
    : SupportChatModel(chatContext(context, this), context.clock, parent)
{
}

SupportChatContext TicketChatModel::chatContext(TicketChatContext context, TicketChatModel *self)
{
    // Only the pointer is kept here: the model is still being built. The id
    // is read as each request starts.
    ApiClient &api = context.api;
    Desktop &desktop = context.desktop;
    return SupportChatContext {
        [self, &api] { return api.supportThread(self->m_ticketId); },
        [self, &api](QString text, std::optional<QByteArray> picture) -> QCoro::Task<> {
            return discardAnswer(api.supportReply(self->m_ticketId, std::move(text), std::move(picture)));
        },
        false,
        {},
        [refresh = context.refreshSupport] { runDetached(refresh(), lcTicketChat(), "support refresh"); },
        [&desktop] { return pickSupportImage(desktop); },
    };
}

void TicketChatModel::setTicketId(qint64 id)
{
    if (id == m_ticketId)
        return;
    const bool first = m_ticketId == 0;
    m_ticketId = id;
    Q_EMIT ticketIdChanged();
    if (first)
        start();
    else
        restart();
}

} // namespace corvane
