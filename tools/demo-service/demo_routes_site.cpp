// The web site of each domain and the connectivity-probe hosts.

#include "demo_routes.h"
#include "demo_state.h"

namespace corvane {

namespace {

// The download address names the domain that was asked, as the real site
// does on each of its mirrors.
DemoJson versionAnswer(const DemoUpdate &update, const QString &domain)
{
    const QString download = QStringLiteral("https://%1/download/Corvane-setup.exe").arg(domain);
    return { { "build", update.build }, { "version", update.version.toStdString() },
        { "urls", { { "windows", download.toStdString() } } } };
}

} // namespace

void addSiteRoutes(DemoRouter &web, DemoRouter &probe, DemoContext &context)
{
    DemoState &state = context.state;
    web.add("GET", QStringLiteral("/app-version.json"), [&state](const DemoRequest &request, const QStringList &) {
        return DemoResponse::json(versionAnswer(state.update, request.domain));
    });
    for (const DemoProbe &target : std::as_const(state.probes)) {
        probe.add("GET", target.path, [](const DemoRequest &, const QStringList &) {
            return DemoResponse { 204, "text/plain", {} };
        });
    }
}

} // namespace corvane
