#include "screens/support/new_ticket_view_model.h"

#include "api/client.h"
#include "common/failure.h"
#include "screens/support/support_picture_decoder.h"
#include "screens/support/support_picture_pick.h"
#include "screens/support/support_ticket_tile.h"
#include "state/app_state.h"

#include <algorithm>

namespace corvane {

namespace {

// The last chip means "none of these": its ticket goes without a subject.
const QStringList kChips { QStringLiteral("Не подключается"), QStringLiteral("Медленно работает"),
    QStringLiteral("Не открываются сайты"), QStringLiteral("Оплата и подписка"), QStringLiteral("Другое") };

} // namespace

NewTicketViewModel::NewTicketViewModel(AppState &state, QObject *parent)
    : QObject(parent)
    , m_state(state)
{
}

QStringList NewTicketViewModel::chips() const
{
    return kChips;
}

void NewTicketViewModel::setText(const QString &text)
{
    qsizetype kept = std::min(text.size(), qsizetype(maxTextLength));
    // A character outside the basic plane is two units; cutting between them
    // would leave half of it.
    if (kept < text.size() && kept > 0 && text.at(kept - 1).isHighSurrogate())
        --kept;
    const bool cut = kept < text.size();
    if (!cut && text == m_text)
        return;
    m_text = text.left(kept);
    // Also after a cut that kept the same text: the field shows the longer
    // input until told otherwise.
    Q_EMIT changed();
}

void NewTicketViewModel::setAttachDiagnostics(bool on)
{
    if (on == m_attachDiagnostics)
        return;
    m_attachDiagnostics = on;
    Q_EMIT changed();
}

void NewTicketViewModel::choose(int index)
{
    if (index < 0 || index >= kChips.size())
        return;
    m_chosen = index == m_chosen ? -1 : index;
    Q_EMIT changed();
}

void NewTicketViewModel::attachPicture()
{
    attachPictureTask();
}

QCoro::Task<> NewTicketViewModel::attachPictureTask()
{
    if (m_picking)
        co_return;
    m_picking = true;
    // The page may close while the file dialog is open.
    QPointer<NewTicketViewModel> self(this);
    SupportPicturePick pick = co_await pickSupportImage(m_state.desktop());
    if (!self)
        co_return;
    m_picking = false;
    if (!pick.notice.isEmpty())
        Q_EMIT failed(pick.notice);
    if (pick.bytes)
        setPicture(std::move(pick.bytes));
}

void NewTicketViewModel::removePicture()
{
    setPicture(std::nullopt);
}

void NewTicketViewModel::send()
{
    sendTask();
}

QCoro::Task<> NewTicketViewModel::sendTask()
{
    const QString text = m_text.trimmed();
    if (text.isEmpty() || m_sending)
        co_return;
    m_sending = true;
    Q_EMIT changed();
    std::optional<Json> diagnostics;
    if (m_attachDiagnostics)
        diagnostics = m_state.supportDiagnostics();
    // The page may close while the ticket is on its way.
    QPointer<NewTicketViewModel> self(this);
    std::optional<SupportTicket> ticket;
    std::exception_ptr failure;
    try {
        ticket = co_await m_state.api().createSupportTicket(subjectToSend(), text, m_picture, std::move(diagnostics));
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    if (ticket) {
        // Sending stays on: the page is about to give way, and must not send
        // the same ticket twice meanwhile.
        Q_EMIT created(ticket->id, supportTicketTitle(ticket->id, ticket->subject));
        co_return;
    }
    m_sending = false;
    Q_EMIT changed();
    Q_EMIT failed(failureText(failure));
}

QString NewTicketViewModel::subjectToSend() const
{
    if (m_chosen < 0 || m_chosen == kChips.size() - 1)
        return QString();
    return kChips.at(m_chosen);
}

void NewTicketViewModel::setPicture(std::optional<QByteArray> picture)
{
    if (!picture && !m_picture)
        return;
    m_picture = std::move(picture);
    m_preview = m_picture ? decodeSupportPicture(*m_picture, supportPreviewBox).value_or(QImage()) : QImage();
    Q_EMIT changed();
}

} // namespace corvane
