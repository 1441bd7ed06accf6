// The signed-in user's account and what the service tells every user.

#include "demo_routes.h"
#include "demo_state.h"

#include <QDateTime>

namespace corvane {

namespace {

// Serves what a user sees about their own account, and supplies the two wrappers that guard routes
// here and in the staff's route files. whenSignedIn resolves the bearer token to an account and
// hands it to the handler by reference, so handlers read and change the stored account itself. The
// announcement route uses neither wrapper, so it answers without a session.
DemoJson accountAnswer(const DemoState &state, const DemoAccount &account, qint64 now)
{
    return {
        { "email", account.email.toStdString() },
        { "status", account.statusAt(now).toStdString() },
        { "expire", account.expireAt ? DemoJson(*account.expireAt) : DemoJson(nullptr) },
        { "subscription_url", state.subscriptionUrl(account).toStdString() },
        { "is_admin", account.isAdmin },
        { "devices_used", account.devices.size() },
        { "devices_limit", account.deviceLimit() },
    };
}

// The key is there in both cases: null means there is nothing to show.
DemoJson announcementAnswer(const std::optional<DemoAnnouncement> &announcement)
{
    if (!announcement)
        return { { "announcement", nullptr } };
    return { { "announcement",
        { { "id", announcement->id }, { "title", announcement->title.toStdString() },
            { "body", announcement->body.toStdString() } } } };
}

} // namespace

// The lookup runs on each request, not when the route is added, so the handler gets the account as
// it stands at that moment.
DemoHandler whenSignedIn(DemoState &state, DemoAccountHandler handler)
{
    return [&state, handler = std::move(handler)](const DemoRequest &request, const QStringList &captures) {
        DemoAccount *account = state.accountBySession(request.bearerToken());
        if (!account)
            return DemoResponse::detail(401, QStringLiteral("Сессия истекла — войдите снова"));
        return handler(*account, request, captures);
    };
}

// The admin check sits inside whenSignedIn, so a request without a session gets 401 and a
// signed-in user who is not an admin gets 403.
DemoHandler whenStaff(DemoState &state, DemoAccountHandler handler)
{
    return whenSignedIn(state,
        [handler = std::move(handler)](DemoAccount &account, const DemoRequest &request, const QStringList &captures) {
            if (!account.isAdmin)
                return DemoResponse::detail(403, QStringLiteral("Нет доступа"));
            return handler(account, request, captures);
        });
}

void addAccountRoutes(DemoRouter &api, DemoContext &context)
{
    // The lambdas capture the object behind this reference, so they outlive this function but need
    // the DemoState to outlive them.
    DemoState &state = context.state;
    api.add("GET", QStringLiteral("/me"),
        whenSignedIn(state, [&state](DemoAccount &account, const DemoRequest &, const QStringList &) {
            return DemoResponse::json(accountAnswer(state, account, QDateTime::currentSecsSinceEpoch()));
        }));
    api.add("GET", QStringLiteral("/me/referral"),
        whenSignedIn(state, [](DemoAccount &account, const DemoRequest &, const QStringList &) {
            return DemoResponse::json(account.referral);
        }));
    api.add("GET", QStringLiteral("/announcements/current"), [&state](const DemoRequest &, const QStringList &) {
        return DemoResponse::json(announcementAnswer(state.announcement));
    });
}

} // namespace corvane
