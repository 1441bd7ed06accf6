// Remote control for tests and demos. It answers only when addressed by the
// IP literal, never under a service host name, so it cannot shadow a route of
// the service.

#include "demo_faults.h"
#include "demo_routes.h"

namespace corvane {

namespace {

DemoResponse setFault(DemoFaults &faults, const DemoRequest &request)
{
    const std::optional<DemoJson> body = request.jsonObject();
    if (!body || !body->contains("domain") || !body->at("domain").is_string() || !body->contains("fault")
        || !body->at("fault").is_string())
        return DemoResponse::detail(422, QStringLiteral("expected {\"domain\": text, \"fault\": text}"));
    const QString domain = QString::fromStdString(body->at("domain").get<std::string>());
    const QString fault = QString::fromStdString(body->at("fault").get<std::string>());
    if (!faults.set(domain, fault))
        return DemoResponse::detail(400, QStringLiteral("unknown domain or fault: %1, %2").arg(domain, fault));
    return DemoResponse::json({ { "ok", true } });
}

} // namespace

void addControlRoutes(DemoRouter &control, DemoContext &context)
{
    DemoFaults &faults = context.faults;
    control.add("POST", QStringLiteral("/__control/fault"),
        [&faults](const DemoRequest &request, const QStringList &) { return setFault(faults, request); });
}

} // namespace corvane
