// Remote control for tests and demos. It answers only when addressed by the
// IP literal, never under a service host name, so it cannot shadow a route of
// the service.

#include "demo_domain_ports.h"
#include "demo_faults.h"
#include "demo_routes.h"

namespace corvane {

namespace {

// "refuse" closes the domain's own port; any other fault, or "none", opens it
// again, so the domain answers (or misbehaves) there once more.
DemoResponse setFault(DemoFaults &faults, DemoDomainPorts &ports, const DemoRequest &request)
{
    const std::optional<DemoJson> body = request.jsonObject();
    if (!body || !body->contains("domain") || !body->at("domain").is_string() || !body->contains("fault")
        || !body->at("fault").is_string())
        return DemoResponse::detail(422, QStringLiteral("expected {\"domain\": text, \"fault\": text}"));
    const QString domain = QString::fromStdString(body->at("domain").get<std::string>());
    const QString fault = QString::fromStdString(body->at("fault").get<std::string>());
    if (!faults.accepts(domain, fault))
        return DemoResponse::detail(400, QStringLiteral("unknown domain or fault: %1, %2").arg(domain, fault));
    QString error;
    if (!ports.setOpen(domain, fault != QLatin1String("refuse"), &error))
        return DemoResponse::detail(500, error);
    faults.set(domain, fault);
    return DemoResponse::ok();
}

} // namespace

void addControlRoutes(DemoRouter &control, DemoContext &context)
{
    DemoFaults &faults = context.faults;
    DemoDomainPorts &ports = context.ports;
    control.add(
        "POST", QStringLiteral("/__control/fault"), [&faults, &ports](const DemoRequest &request, const QStringList &) {
            return setFault(faults, ports, request);
        });
}

} // namespace corvane
