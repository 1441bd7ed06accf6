/*
 * Loads the tickets and the counters together and keeps the filter, the search and the answers
 * from which the QML properties are built. Pulls, chips and settled typing all end in load(). Each
 * load sends the m_status and m_query of the moment it starts, and changed() is emitted at its
 * start and, if the model still lives, at its end.
 */
#include "screens/admin/support_desk_view_model.h"

#include "api/client.h"
#include "common/failure.h"
#include "screens/admin/both_answers.h"
#include "screens/admin/stat_card.h"

#include <QPointer>

#include <algorithm>
#include <array>

namespace corvane {

namespace {

struct StatusFilter {
    const char *key;
    const char *label;
};

// In the order the chips show.
constexpr std::array<StatusFilter, 5> kFilters { {
    { "active", "Активные" },
    { "open", "Новые" },
    { "in_progress", "В работе" },
    { "resolved", "Решённые" },
    { "all", "Все" },
} };

} // namespace

SupportDeskViewModel::SupportDeskViewModel(AdminContext context, QObject *parent)
    : QObject(parent)
    , m_context(context)
    , m_search(context.clock, searchQuiet, [this] {
        // Typed text becomes the query only here, so a pull or a chip before the pause still loads
        // with the previous one; " mail " is asked for as "mail".
        m_query = m_typed.trimmed();
        load();
    })
{
    load();
}

QString SupportDeskViewModel::body() const
{
    // The row count means something only after a load; until then an empty model stands for a wait
    // or a failure.
    if (!m_hasTickets)
        return m_error ? QStringLiteral("error") : QStringLiteral("loading");
    return m_tickets.rowCount() == 0 ? QStringLiteral("empty") : QStringLiteral("list");
}

QVariantList SupportDeskViewModel::stats() const
{
    if (!m_summary)
        return {};
    return { statCard(QStringLiteral("Новые"), m_summary->open, QStringLiteral("accent")),
        statCard(QStringLiteral("В работе"), m_summary->inProgress, QStringLiteral("warning")),
        statCard(QStringLiteral("Не прочитано"), m_summary->unread, QStringLiteral("magenta")) };
}

QVariantList SupportDeskViewModel::filters() const
{
    QVariantList chips;
    for (const StatusFilter &filter : kFilters) {
        const QString key = QString::fromLatin1(filter.key);
        chips << QVariantMap { { "key", key }, { "label", QString::fromUtf8(filter.label) },
            { "current", key == m_status } };
    }
    return chips;
}

void SupportDeskViewModel::chooseStatus(const QString &key)
{
    // The key is sent to the service as it is, so an unknown one is ignored and the current chip
    // stays.
    const bool known = std::any_of(
        kFilters.cbegin(), kFilters.cend(), [&key](const StatusFilter &filter) { return key == filter.key; });
    if (!known)
        return;
    m_status = key;
    // Without this, body() would take the emptied model for a finished search and say "empty".
    m_hasTickets = false;
    m_tickets.setTickets({}, m_context.clock.wallNow());
    Q_EMIT changed();
    load();
}

void SupportDeskViewModel::typeSearch(const QString &text)
{
    m_typed = text;
    m_search.trigger();
}

void SupportDeskViewModel::load()
{
    loadTask();
}

QCoro::Task<> SupportDeskViewModel::loadTask()
{
    // The tab may be left while the answers are on their way.
    QPointer<SupportDeskViewModel> self(this);
    ApiClient &api = m_context.api;
    Clock &clock = m_context.clock;
    ++m_loads;
    Q_EMIT changed();
    // Both requests are under way before either is awaited.
    BothAnswers<QList<SupportTicket>, AdminSupportSummary> answers
        = co_await bothAnswers(api.adminSupportTickets(m_status, m_query), api.adminSupportSummary());
    if (!self)
        co_return;
    --m_loads;
    if (answers.failure) {
        m_error = failureText(answers.failure);
    } else {
        // The model is filled before changed() goes out, because body() counts its rows.
        m_tickets.setTickets(*answers.first, clock.wallNow());
        m_hasTickets = true;
        m_summary = answers.second;
        m_error.reset();
    }
    Q_EMIT changed();
}

} // namespace corvane
