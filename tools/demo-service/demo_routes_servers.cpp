// Share links (the subscription and the extra links) and server loads.

#include "demo_routes.h"
#include "demo_state.h"

#include <QDateTime>

namespace corvane {

namespace {

// The answer is a bare array, unlike the link list below, which is wrapped in an object.
DemoJson loadsAnswer(const QList<DemoLoad> &loads)
{
    DemoJson list = DemoJson::array();
    for (const DemoLoad &load : loads)
        list.push_back({ { "host", load.host.toStdString() }, { "load", load.load } });
    return list;
}

DemoJson hysteriaAnswer(const QStringList &links)
{
    DemoJson list = DemoJson::array();
    for (const QString &link : links)
        list.push_back(link.toStdString());
    return { { "links", list } };
}

// The token in the path identifies the account, so no sign-in is needed.
DemoResponse subscription(const DemoState &state, const QString &token)
{
    const DemoAccount *account = state.accountBySubscription(token);
    if (!account)
        return DemoResponse::detail(404, QStringLiteral("Подписка не найдена"));
    // Activity is judged at the moment of the request, so a link stops working when the account
    // lapses and works again once it is renewed.
    if (!account->isActiveAt(QDateTime::currentSecsSinceEpoch()))
        return DemoResponse::detail(403, QStringLiteral("Подписка неактивна — продлите её в личном кабинете"));
    // The links are joined with newlines first and encoded as one Base64 block, so a reader must
    // decode the whole body before splitting it into lines.
    return DemoResponse::plainText(state.servers.subscription.join(QLatin1Char('\n')).toUtf8().toBase64());
}

} // namespace

// Loads are open to callers who are not signed in, while the extra links require it. The
// subscription goes on a separate router, so the API site does not answer its path.
void addServerRoutes(DemoRouter &api, DemoRouter &subscriptionSite, DemoContext &context)
{
    DemoState &state = context.state;
    api.add("GET", QStringLiteral("/servers/load"), [&state](const DemoRequest &, const QStringList &) {
        return DemoResponse::json(loadsAnswer(state.servers.loads));
    });
    api.add("GET", QStringLiteral("/servers/hysteria"),
        whenSignedIn(state, [&state](DemoAccount &, const DemoRequest &, const QStringList &) {
            return DemoResponse::json(hysteriaAnswer(state.servers.hysteria));
        }));
    subscriptionSite.add("GET", QStringLiteral("/sub/{}"),
        [&state](const DemoRequest &, const QStringList &captures) { return subscription(state, captures.first()); });
}

} // namespace corvane
