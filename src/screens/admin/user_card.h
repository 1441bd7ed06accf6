#pragma once

#include "api/records/support_thread.h"

#include <QString>
#include <QStringList>

namespace corvane {

// What the card over a ticket's conversation tells the staff about the
// ticket's owner: always the e-mail and the number of devices; expanded,
// a line per device and the facts the user's app sent with the ticket.
struct UserCard {
    // The owner's e-mail, or "—" when the service does not know it.
    QString email;
    // "2 устр."
    QString deviceCount;
    // "• Ноутбук 2.5.0 · ThinkPad", in the order the service lists them.
    QStringList deviceLines;
    // "name: value" in the order the report was sent; empty without one.
    QStringList facts;
};

// Read tolerantly: the thread's `user` object and its devices may be
// missing or partial, since older apps sent less.
UserCard userCard(const SupportThread &thread);

} // namespace corvane
