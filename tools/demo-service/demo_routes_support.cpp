// The user's side of support.

#include "demo_routes.h"
#include "demo_state.h"

namespace corvane {

namespace {

DemoJson summaryAnswer(const DemoState &state, const DemoAccount &account)
{
    qint64 unread = 0;
    for (const DemoTicket &ticket : state.tickets) {
        if (ticket.email == account.email)
            unread += ticket.unread;
    }
    return { { "unread", unread }, { "push_topic", QStringLiteral("user-%1").arg(account.id).toStdString() } };
}

} // namespace

void addSupportRoutes(DemoRouter &api, DemoContext &context)
{
    DemoState &state = context.state;
    api.add("GET", QStringLiteral("/support/summary"),
        whenSignedIn(state, [&state](DemoAccount &account, const DemoRequest &, const QStringList &) {
            return DemoResponse::json(summaryAnswer(state, account));
        }));
}

} // namespace corvane
