// `corvane-tool ping <share-link>`: the client's two probes of one server,
// straight from this machine.
#include "command_support.h"
#include "platform/real_clock.h"
#include "probes/socket_server_prober.h"

#include <QTextStream>

namespace corvane::tool {

namespace {

// An empty field is a result too and is printed as a dash. For the real check, empty means it did
// not apply, which differs from false.
struct ProbeReport {
    std::optional<int> delayMs;
    std::optional<bool> realCheck;
};

// The server is copied into the coroutine, but the prober is a reference and must outlive the
// task.
QCoro::Task<ProbeReport> probe(ServerProber &prober, VpnServer server)
{
    ProbeReport report;
    // The probes run one after the other, so the real check does not overlap the delay
    // measurement.
    report.delayMs = co_await prober.ping(server);
    report.realCheck = co_await prober.realCheck(server);
    co_return report;
}

QString realCheckText(const std::optional<bool> &ok)
{
    if (!ok)
        return QStringLiteral("— (not a REALITY link with a camouflage name)");
    return *ok ? QStringLiteral("passed") : QStringLiteral("failed");
}

int pingServer(const QStringList &arguments)
{
    int exitCode = exitOk;
    const auto server = serverArgument(QStringLiteral("ping"), arguments, exitCode);
    if (!server)
        return exitCode;
    RealClock clock;
    SocketServerProber prober(clock);
    // runTask returns only when the task is done, so the prober and clock on this stack outlive
    // it.
    const ProbeReport report = runTask(probe(prober, *server));
    QTextStream out(stdout);
    out << "delay: " << (report.delayMs ? QStringLiteral("%1 ms").arg(*report.delayMs) : QStringLiteral("—")) << '\n'
        << "real check: " << realCheckText(report.realCheck) << '\n';
    // Failed probes still end with success: a script has to read the text, not the exit code.
    return exitOk;
}

[[maybe_unused]] const bool registered
    = registerCommand({ QStringLiteral("ping"), QStringLiteral("<share-link>"), pingServer });

} // namespace

} // namespace corvane::tool
