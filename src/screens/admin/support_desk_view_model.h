#pragma once

#include "api/records/admin_support_summary.h"
#include "platform/debounce.h"
#include "screens/admin/admin_context.h"
#include "screens/support/support_ticket_list_model.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QVariantList>

#include <optional>

namespace corvane {

// The staff's support desk: the ticket counters, a search over e-mail and
// subject, the status filter and the tickets it finds. Loads are not
// guarded against each other: whichever finishes last sets the list. A
// failure shows only while no list is loaded; otherwise the list stays.
class SupportDeskViewModel : public QObject {
    Q_OBJECT
    // "loading", "error", "empty" or "list".
    Q_PROPERTY(QString body READ body NOTIFY changed)
    Q_PROPERTY(QString error READ error NOTIFY changed)
    Q_PROPERTY(QString emptyText READ emptyText CONSTANT)
    // The three counters { label, value, colorRole }; none before the first summary.
    Q_PROPERTY(QVariantList stats READ stats NOTIFY changed)
    // The status chips in order: { key, label, current }.
    Q_PROPERTY(QVariantList filters READ filters NOTIFY changed)
    Q_PROPERTY(QString status READ status NOTIFY changed)
    // The search the list was last asked for, trimmed.
    Q_PROPERTY(QString query READ query NOTIFY changed)
    Q_PROPERTY(QString searchHint READ searchHint CONSTANT)
    Q_PROPERTY(QAbstractItemModel *tickets READ ticketList CONSTANT)
    Q_PROPERTY(bool refreshing READ refreshing NOTIFY changed)

public:
    static constexpr Millis searchQuiet = 400ms;

    explicit SupportDeskViewModel(AdminContext context, QObject *parent = nullptr);

    QString body() const;
    QString error() const { return m_error.value_or(QString()); }
    QString emptyText() const { return QStringLiteral("Обращений нет 🎉"); }
    QVariantList stats() const;
    QVariantList filters() const;
    QString status() const { return m_status; }
    QString query() const { return m_query; }
    QString searchHint() const { return QStringLiteral("Почта или тема"); }
    SupportTicketListModel &tickets() { return m_tickets; }
    bool refreshing() const { return m_loads > 0; }

    // Pull-to-refresh, and back from a ticket's page.
    Q_INVOKABLE void load();
    QCoro::Task<> loadTask();
    // A chip: the list empties (the spinner shows) and loads for the status.
    Q_INVOKABLE void chooseStatus(const QString &key);
    // Every change of the search field; the search runs once typing pauses.
    Q_INVOKABLE void typeSearch(const QString &text);

Q_SIGNALS:
    void changed();

private:
    QAbstractItemModel *ticketList() { return &m_tickets; }

    AdminContext m_context;
    QString m_status = QStringLiteral("active");
    QString m_query;
    QString m_typed;
    SupportTicketListModel m_tickets { true };
    // The list model is empty both for "none yet" and for "nothing found".
    bool m_hasTickets = false;
    std::optional<AdminSupportSummary> m_summary;
    std::optional<QString> m_error;
    int m_loads = 0;
    Debounce m_search;
};

} // namespace corvane
