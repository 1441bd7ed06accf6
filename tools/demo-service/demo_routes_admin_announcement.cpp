// The staff publishes the one announcement every client shows, or takes it
// down.

#include "demo_routes.h"
#include "demo_state.h"

namespace corvane {

namespace {

DemoResponse publish(DemoState &state, const DemoRequest &request)
{
    const std::optional<DemoJson> body = request.jsonObject();
    const auto text = [&](const char *key) {
        return body && body->contains(key) && body->at(key).is_string()
            ? QString::fromStdString(body->at(key).get<std::string>()).trimmed()
            : QString();
    };
    const QString title = text("title");
    const QString message = text("body");
    const bool pushGiven = body && body->contains("push");
    if (title.isEmpty() || message.isEmpty() || (pushGiven && !body->at("push").is_boolean()))
        return DemoResponse::detail(
            422, QStringLiteral("Ожидается {\"title\": текст, \"body\": текст, \"push\": true или false}"));
    // A new id, so clients that hid the last one show this one.
    const qint64 id = state.announcement ? state.announcement->id + 1 : 1;
    state.announcement = DemoAnnouncement { id, title, message };
    // The demo has no push channel; it says so instead of pretending.
    return DemoResponse::json({ { "ok", true }, { "pushed", false } });
}

} // namespace

void addAdminAnnouncementRoutes(DemoRouter &api, DemoContext &context)
{
    DemoState &state = context.state;
    api.add("POST", QStringLiteral("/admin/announcement"),
        whenStaff(state, [&state](DemoAccount &, const DemoRequest &request, const QStringList &) {
            return publish(state, request);
        }));
    api.add("DELETE", QStringLiteral("/admin/announcement"),
        whenStaff(state, [&state](DemoAccount &, const DemoRequest &, const QStringList &) {
            state.announcement.reset();
            return DemoResponse::ok();
        }));
}

} // namespace corvane
