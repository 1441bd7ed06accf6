/*
 * Loads the user's tickets and derives from the outcome which of the page's states is shown. A
 * reload is a coroutine that may outlive the page, so it touches members after the wait only once
 * it knows the page still exists. A success fills the list model, then starts a refresh of the
 * support summary without waiting for it.
 */
#include "screens/support/support_view_model.h"

#include "api/client.h"
#include "common/detached.h"
#include "common/failure.h"
#include "platform/desktop.h"
#include "platform/service_config.h"
#include "state/app_state.h"

#include <QLoggingCategory>
#include <QPointer>
#include <QUrl>

namespace corvane {

namespace {

Q_LOGGING_CATEGORY(lcSupportPage, "corvane.support")

} // namespace

SupportViewModel::SupportViewModel(AppState &state, QObject *parent)
    : QObject(parent)
    , m_state(state)
{
}

QString SupportViewModel::telegramText() const
{
    return QStringLiteral("или в Telegram: @") + m_state.service().supportBotHandle;
}

bool SupportViewModel::telegramShown() const
{
    const ServiceConfig &service = m_state.service();
    return !service.supportBotHandle.isEmpty() && !service.supportBotLink.isEmpty();
}

QString SupportViewModel::body() const
{
    // A loaded list wins over an error, and m_loaded is never cleared. During a retry m_error
    // stays set, so the page reads "error" until a success.
    if (m_loaded)
        return m_tickets.rowCount() == 0 ? QStringLiteral("empty") : QStringLiteral("list");
    return m_error ? QStringLiteral("error") : QStringLiteral("loading");
}

void SupportViewModel::reload()
{
    reloadTask();
}

QCoro::Task<> SupportViewModel::reloadTask()
{
    // The page may close while the list is on its way.
    QPointer<SupportViewModel> self(this);
    AppState &state = m_state;
    // A count, not a flag: with two overlapping reloads it goes to 2, and refreshing holds until
    // both end.
    ++m_reloads;
    Q_EMIT changed();
    std::optional<QList<SupportTicket>> tickets;
    std::exception_ptr failure;
    try {
        tickets = co_await state.api().supportTickets();
    } catch (...) {
        failure = std::current_exception();
    }
    // Nothing of this object may be used past here if it was destroyed during the wait.
    if (!self)
        co_return;
    --m_reloads;
    if (tickets) {
        m_tickets.setTickets(*tickets, state.clock().wallNow());
        m_loaded = true;
        m_error.reset();
        // The settings page's unread count follows what the list now shows.
        runDetached(state.refreshSupport(), lcSupportPage(), "support summary refresh");
    } else if (!m_loaded) {
        m_error = failureText(failure);
    }
    Q_EMIT changed();
}

void SupportViewModel::openTelegram()
{
    if (telegramShown())
        m_state.desktop().openUrl(QUrl(m_state.service().supportBotLink));
}

} // namespace corvane
