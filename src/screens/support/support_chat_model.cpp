/*
 * Keeps one support conversation current and sends messages into it. The poll, a manual retry and
 * a finished send all go through reloadTask(), which hands a loaded thread to take(); that
 * replaces m_thread, updates the message rows, then tells the page and the context's callbacks.
 * The composer's text, picture and sending flag are separate state with their own signal. Each
 * coroutine checks a QPointer after every wait, because the model may be destroyed meanwhile.
 */
#include "screens/support/support_chat_model.h"

#include "common/failure.h"
#include "screens/support/support_picture_decoder.h"
#include "screens/support/support_status.h"

#include <QPointer>

#include <algorithm>

namespace corvane {

SupportChatModel::SupportChatModel(SupportChatContext context, Clock &clock, QObject *parent)
    : QObject(parent)
    , m_context(std::move(context))
    , m_messages(clock, m_context.staff)
    , m_poll(clock)
{
}

QString SupportChatModel::statusLabel() const
{
    return m_thread ? supportStatusLook(m_thread->ticket.status).label : QString();
}

QString SupportChatModel::statusColor() const
{
    // A colour role even before the thread is known, so the chip always
    // has a colour to fade from.
    return supportStatusLook(m_thread ? m_thread->ticket.status : QString()).colorRole;
}

bool SupportChatModel::noteVisible() const
{
    // Staff never get the note; a user has it until the first admin message, so also while the
    // thread holds no messages.
    if (!m_thread || m_context.staff)
        return false;
    return std::none_of(m_thread->messages.cbegin(), m_thread->messages.cend(),
        [](const SupportMessage &message) { return message.fromAdmin; });
}

QString SupportChatModel::note() const
{
    return QStringLiteral("Мы получили обращение и ответим здесь. Обычно в течение нескольких часов.");
}

QVariantMap SupportChatModel::ticket() const
{
    if (!m_thread)
        return {};
    const SupportTicket &ticket = m_thread->ticket;
    return {
        { QStringLiteral("id"), ticket.id },
        { QStringLiteral("subject"), ticket.subject },
        { QStringLiteral("status"), ticket.status },
        { QStringLiteral("email"), ticket.email ? QVariant(*ticket.email) : QVariant() },
    };
}

void SupportChatModel::setText(const QString &text)
{
    if (text == m_text)
        return;
    m_text = text;
    Q_EMIT composerChanged();
}

QString SupportChatModel::composerHint() const
{
    // Writing to a resolved ticket opens it again; staff reply either way.
    if (m_thread && !m_context.staff && m_thread->ticket.status == QLatin1String("resolved"))
        return QStringLiteral("Написать — обращение откроется снова");
    return QStringLiteral("Сообщение");
}

bool SupportChatModel::canSend() const
{
    return !m_sending && (!m_text.trimmed().isEmpty() || m_picture);
}

void SupportChatModel::start()
{
    if (m_poll.isActive())
        return;
    m_poll.start(pollPeriod, [this] { reload(); });
    reload();
}

void SupportChatModel::restart()
{
    // Bumped first, so a load still waiting for the old conversation is discarded when it ends.
    // The poll must be stopped before start(), which returns at once while the timer is active and
    // would load nothing.
    ++m_generation;
    m_thread.reset();
    m_error.clear();
    m_messages.show({});
    Q_EMIT changed();
    m_poll.stop();
    start();
}

void SupportChatModel::reload()
{
    reloadTask();
}

QCoro::Task<> SupportChatModel::reloadTask()
{
    QPointer<SupportChatModel> self(this);
    const quint64 generation = m_generation;
    // A copy, so the callable and its captures last through the wait even if the model does not.
    const auto load = m_context.loadThread;
    std::optional<SupportThread> loaded;
    std::exception_ptr failure;
    try {
        loaded = co_await load();
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self || generation != m_generation)
        co_return;
    if (failure) {
        // Once a thread is shown it stays; the next poll may do better.
        if (!m_thread) {
            m_error = failureText(failure);
            Q_EMIT changed();
        }
        co_return;
    }
    take(std::move(*loaded));
}

void SupportChatModel::take(SupportThread thread)
{
    // Worked out before m_thread is overwritten. Going from 3 messages to 4 scrolls to the end, 4
    // to 4 does not, and the first thread after restart() does even when it is empty.
    const bool countChanged = !m_thread || m_thread->messages.size() != thread.messages.size();
    m_thread = std::move(thread);
    m_error.clear();
    m_messages.show(m_thread->messages);
    Q_EMIT changed();
    if (m_context.onThread)
        m_context.onThread(*m_thread);
    if (m_context.onLoaded)
        m_context.onLoaded();
    if (countChanged)
        Q_EMIT scrollToEndRequested();
}

void SupportChatModel::send()
{
    sendTask();
}

QCoro::Task<> SupportChatModel::sendTask()
{
    const QString text = m_text.trimmed();
    if (m_sending || (text.isEmpty() && !m_picture))
        co_return;
    // Set before the first wait, so a second press returns above; it stays set until the reload
    // ends, when the new message can already be in the list.
    m_sending = true;
    Q_EMIT composerChanged();
    QPointer<SupportChatModel> self(this);
    const auto sendMessage = m_context.sendMessage;
    std::exception_ptr failure;
    try {
        co_await sendMessage(text, m_picture);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    if (failure) {
        Q_EMIT failed(failureText(failure));
    } else {
        m_text.clear();
        dropPicture();
        // reloadTask() handles its own load failures, so a message that went out is not announced
        // as failed when only the refresh goes wrong.
        co_await reloadTask();
        if (!self)
            co_return;
    }
    m_sending = false;
    Q_EMIT composerChanged();
}

void SupportChatModel::attachPicture(const QByteArray &bytes)
{
    m_picture = bytes;
    // Bytes that do not decode leave a null preview, yet the picture stays attached. A 960x960
    // picture is scaled to 480x480 to cover the 480x240 box.
    m_preview = decodeSupportPicture(bytes, supportPreviewBox).value_or(QImage());
    Q_EMIT composerChanged();
}

void SupportChatModel::pickPicture()
{
    pickPictureTask();
}

QCoro::Task<> SupportChatModel::pickPictureTask()
{
    if (m_picking || m_sending || !m_context.pickPicture)
        co_return;
    m_picking = true;
    // The page may close while the file dialog is open.
    QPointer<SupportChatModel> self(this);
    const auto pick = m_context.pickPicture;
    SupportPicturePick picked = co_await pick();
    if (!self)
        co_return;
    m_picking = false;
    if (!picked.notice.isEmpty())
        Q_EMIT failed(picked.notice);
    // A closed dialog gives neither bytes nor notice, and the picture attached earlier stays.
    if (picked.bytes)
        attachPicture(*picked.bytes);
}

void SupportChatModel::dropPicture()
{
    m_picture.reset();
    m_preview = QImage();
    Q_EMIT composerChanged();
}

} // namespace corvane
