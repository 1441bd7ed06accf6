#pragma once

#include "screens/admin/admin_context.h"
#include "screens/admin/user_card.h"
#include "screens/support/support_chat_model.h"

#include <QStringList>

namespace corvane {

// The conversation of any ticket, seen by support staff: their own replies
// on the right, the owner's card above the messages, and a menu that moves
// the ticket between statuses. It starts once the page sets the ticket's id.
class AdminTicketChatModel : public SupportChatModel {
    Q_OBJECT
    Q_PROPERTY(qint64 ticketId READ ticketId WRITE setTicketId NOTIFY ticketIdChanged)
    // "Обращение #7" until the thread is known, then "#7 · Тема", following
    // the subject on every load.
    Q_PROPERTY(QString title READ title NOTIFY titleChanged)
    // The status menu: { label, status }.
    Q_PROPERTY(QVariantList statusMenu READ statusMenu CONSTANT)
    // The owner's card; `expanded` survives the poll's reloads.
    Q_PROPERTY(bool expanded READ expanded NOTIFY expandedChanged)
    Q_PROPERTY(QString userEmail READ userEmail NOTIFY userCardChanged)
    Q_PROPERTY(QString deviceCount READ deviceCount NOTIFY userCardChanged)
    Q_PROPERTY(QStringList deviceLines READ deviceLines NOTIFY userCardChanged)
    Q_PROPERTY(QStringList facts READ facts NOTIFY userCardChanged)
    Q_PROPERTY(QString factsCaption READ factsCaption CONSTANT)

public:
    explicit AdminTicketChatModel(AdminContext context, QObject *parent = nullptr);

    qint64 ticketId() const { return m_ticketId; }
    void setTicketId(qint64 id);
    QString title() const;
    QVariantList statusMenu() const;
    bool expanded() const { return m_expanded; }
    QString userEmail() const { return m_card.email; }
    QString deviceCount() const { return m_card.deviceCount; }
    QStringList deviceLines() const { return m_card.deviceLines; }
    QStringList facts() const { return m_card.facts; }
    QString factsCaption() const { return QStringLiteral("Сведения из приложения"); }

    Q_INVOKABLE void toggleExpanded();
    // A menu entry, without confirmation: the conversation reloads to show
    // the new status; a refusal is announced by `failed` in full, as raised.
    Q_INVOKABLE void changeStatus(const QString &status);
    QCoro::Task<> changeStatusTask(QString status);

Q_SIGNALS:
    void ticketIdChanged();
    void titleChanged();
    void expandedChanged();
    void userCardChanged();

private:
    static SupportChatContext chatContext(AdminContext context, AdminTicketChatModel *self);
    void show(const SupportThread &thread);

    ApiClient &m_api;
    qint64 m_ticketId = 0;
    QString m_title;
    bool m_expanded = false;
    UserCard m_card;
};

} // namespace corvane
