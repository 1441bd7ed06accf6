/*
 * Adapts the shared support chat to staff reading and answering a ticket chosen by its id. The
 * base receives callbacks that load the thread, send a reply and pick a picture, and one that
 * hands a loaded thread to show, which refreshes the title and the owner's card. Setting the id
 * starts the base the first time and restarts it for a different ticket. A status change goes to
 * the server first and then reloads the conversation.
 */
#include "screens/admin/admin_ticket_chat_model.h"

#include "api/client.h"
#include "common/failure.h"

#include <QPointer>

namespace corvane {

// The base is constructed before this class's members, so chatContext may store `this` but not
// read through it. The card is filled from an empty thread to have content before the first load.
AdminTicketChatModel::AdminTicketChatModel(AdminContext context, QObject *parent)
    : SupportChatModel(chatContext(context, this), context.clock, parent)
    , m_api(context.api)
    , m_card(userCard(SupportThread {}))
{
}

SupportChatContext AdminTicketChatModel::chatContext(AdminContext context, AdminTicketChatModel *self)
{
    // Only the pointer is kept here: the model is still being built. The id
    // is read as each request starts.
    ApiClient &api = context.api;
    // Both references name the application's objects rather than the `context` parameter, so the
    // callbacks can use them after this function has returned.
    Desktop &desktop = context.desktop;
    return SupportChatContext {
        [self, &api] { return api.adminSupportThread(self->m_ticketId); },
        [self, &api](QString text, std::optional<QByteArray> picture) {
            return api.adminSupportReply(self->m_ticketId, std::move(text), std::move(picture));
        },
        true,
        [self](const SupportThread &thread) { self->show(thread); },
        {},
        [&desktop] { return pickSupportImage(desktop); },
    };
}

void AdminTicketChatModel::setTicketId(qint64 id)
{
    if (id == m_ticketId)
        return;
    // Zero stands for no ticket yet, and it has to be tested before the new id overwrites it.
    const bool first = m_ticketId == 0;
    m_ticketId = id;
    // Without this the former ticket's subject would stay as the title until the new thread
    // arrives; an empty title falls back to the number.
    m_title.clear();
    Q_EMIT ticketIdChanged();
    Q_EMIT titleChanged();
    if (first)
        start();
    else
        restart();
}

QString AdminTicketChatModel::title() const
{
    return m_title.isEmpty() ? QStringLiteral("Обращение #") + QString::number(m_ticketId) : m_title;
}

QVariantList AdminTicketChatModel::statusMenu() const
{
    return {
        QVariantMap { { "label", QStringLiteral("В работе") }, { "status", QStringLiteral("in_progress") } },
        QVariantMap { { "label", QStringLiteral("Решено") }, { "status", QStringLiteral("resolved") } },
        QVariantMap { { "label", QStringLiteral("Открыть снова") }, { "status", QStringLiteral("open") } },
    };
}

void AdminTicketChatModel::toggleExpanded()
{
    m_expanded = !m_expanded;
    Q_EMIT expandedChanged();
}

void AdminTicketChatModel::show(const SupportThread &thread)
{
    // The poll reloads every 15 s; a subject changed meanwhile shows at once.
    const QString title = QStringLiteral("#") + QString::number(thread.ticket.id) + QStringLiteral(" · ")
        + thread.ticket.subject;
    // An unchanged title is not announced again on each reload, whereas the card below is rebuilt
    // and announced every time.
    if (title != m_title) {
        m_title = title;
        Q_EMIT titleChanged();
    }
    m_card = userCard(thread);
    Q_EMIT userCardChanged();
}

void AdminTicketChatModel::changeStatus(const QString &status)
{
    changeStatusTask(status);
}

QCoro::Task<> AdminTicketChatModel::changeStatusTask(QString status)
{
    // The model may be destroyed while the request runs, so after the wait nothing of it is
    // touched until this pointer shows it still exists.
    QPointer<AdminTicketChatModel> self(this);
    ApiClient &api = m_api;
    const qint64 id = m_ticketId;
    std::exception_ptr failure;
    try {
        co_await api.adminSupportStatus(id, std::move(status));
    } catch (...) {
        // Kept for later, so that one check for a destroyed model covers success and failure
        // alike.
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    // A failure leaves the conversation as it is; only an accepted change causes a reload.
    if (failure)
        Q_EMIT failed(failureFullText(failure));
    else
        co_await reloadTask();
}

} // namespace corvane
