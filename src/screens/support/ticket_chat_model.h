#pragma once

#include "screens/support/support_chat_model.h"

namespace corvane {

class ApiClient;
class Desktop;

// What the user's ticket page needs from the application; all of it
// outlives the model.
struct TicketChatContext {
    ApiClient &api;
    Clock &clock;
    // Refreshes the unread support count; reports its own failures.
    std::function<QCoro::Task<>()> refreshSupport;
    // Where the picture button's file dialog opens.
    Desktop &desktop;
};

// The conversation of one of the user's own tickets. It starts once the
// page sets the ticket's id; every load also refreshes the unread count the
// settings page shows, since opening the thread marks support's replies read.
class TicketChatModel : public SupportChatModel {
    Q_OBJECT
    Q_PROPERTY(qint64 ticketId READ ticketId WRITE setTicketId NOTIFY ticketIdChanged)

public:
    explicit TicketChatModel(TicketChatContext context, QObject *parent = nullptr);

    qint64 ticketId() const { return m_ticketId; }
    void setTicketId(qint64 id);

Q_SIGNALS:
    void ticketIdChanged();

private:
    static SupportChatContext chatContext(TicketChatContext context, TicketChatModel *self);

    qint64 m_ticketId = 0;
};

} // namespace corvane
