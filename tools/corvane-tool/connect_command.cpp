// corvane-tool connect: runs this platform's tunnel engine without the
// window, for support and for end-to-end checks against a real core.

#include "command.h"
#include "common/failure.h"
#include "platform/paths.h"
#include "platform/qt_process_runner.h"
#include "platform/real_clock.h"
#include "platform/service_config.h"
#include "probes/probe_internet.h"
#include "vpn/engine_context.h"
#include "vpn/local_xray_engine.h"
#include "vpn/vpn_engine.h"

#include <QCoreApplication>
#include <QTextStream>

#include <atomic>
#include <csignal>

using namespace corvane;
using namespace corvane::tool;

namespace {

// Shares the value space with the exit codes from command.h; it stands for a failed connection, a
// failed probe and an exception that escapes the session.
constexpr int exitFailed = 1;
constexpr int exitDropped = 3;

// The one thing the signal handler and the coroutines share. It is set once and not cleared, so a
// stop asked for while still connecting is seen as soon as the wait begins.
std::atomic<bool> stopRequested { false };

// A signal handler may do very little, so this one sets the flag and leaves printing and
// disconnecting to the session.
void requestStop(int)
{
    stopRequested = true;
}

struct ConnectOptions {
    QString link;
    QString route = QStringLiteral("off");
    QString coreDir;
    bool once = false;
};

// Empty with `error` set when the arguments cannot be used.
std::optional<ConnectOptions> parse(QStringList arguments, QString *error)
{
    ConnectOptions options;
    while (!arguments.isEmpty()) {
        const QString argument = arguments.takeFirst();
        if (argument == QStringLiteral("--once")) {
            options.once = true;
        } else if (argument == QStringLiteral("--route") || argument == QStringLiteral("--core-dir")) {
            // The value is taken as it stands, even when it begins with dashes: `--route --once`
            // reads "--once" as the route, which the check below then refuses.
            if (arguments.isEmpty()) {
                *error = argument + QStringLiteral(" needs a value");
                return std::nullopt;
            }
            (argument == QStringLiteral("--route") ? options.route : options.coreDir) = arguments.takeFirst();
        } else if (argument.startsWith(QStringLiteral("--")) || !options.link.isEmpty()) {
            *error = QStringLiteral("unexpected argument \"%1\"").arg(argument);
            return std::nullopt;
        } else {
            options.link = argument;
        }
    }
    if (options.link.isEmpty()) {
        *error = QStringLiteral("a share link is needed");
        return std::nullopt;
    }
    // Checked after the loop, so of several --route options only the last one counts.
    static const QStringList routes { QStringLiteral("off"), QStringLiteral("custom"), QStringLiteral("smart") };
    if (!routes.contains(options.route)) {
        *error = QStringLiteral("--route must be off, custom or smart");
        return std::nullopt;
    }
    return options;
}

void say(const QString &line)
{
    // Qt::endl flushes, so each line shows at once even when the output goes to a pipe.
    QTextStream out(stdout);
    out << line << Qt::endl;
}

// Answers once a stop is requested (Ctrl-C, SIGTERM) or the engine is no
// longer connected.
QCoro::Task<> waitForStopOrDrop(Clock &clock, VpnEngine &engine)
{
    // The status is polled rather than awaited, so a stop or a drop is noticed up to about 200 ms
    // late. If either has already happened, this returns without sleeping.
    while (!stopRequested && engine.status() == VpnStatus::connected)
        co_await clock.sleep(200ms);
}

// `options` is copied into the coroutine, but the clock, engine and service are references and
// must live until it finishes. connectCommand keeps them on its stack while the event loop runs.
QCoro::Task<int> session(ConnectOptions options, Clock &clock, VpnEngine &engine, const ServiceConfig &service)
{
    // Comes before connecting and outside the try block, so a failure here ends the session
    // through runSession without a connection attempt.
    co_await engine.cleanupAtLaunch();
    try {
        co_await engine.connect(options.link, options.route == QStringLiteral("smart"), {});
    } catch (const std::exception &failure) {
        say(QStringLiteral("error: ") + failureText(failure));
        co_return exitFailed;
    }
    // An error text left after a successful connect is only a notice: it is printed and does not
    // change the exit code.
    if (const auto notice = engine.lastError())
        say(QStringLiteral("notice: ") + *notice);
    // The probe goes through the engine's own HTTP port on loopback, so its answer tells about the
    // tunnel and not about the direct connection.
    const auto proxy = QStringLiteral("127.0.0.1:%1").arg(LocalXrayEngine::httpPort);
    const bool works = co_await probeInternet(clock, service.probeTargets, proxy, 4s);
    say(QStringLiteral("probe through %1: %2").arg(proxy, works ? QStringLiteral("ok") : QStringLiteral("failed")));
    if (!options.once)
        co_await waitForStopOrDrop(clock, engine);
    // Without --once the wait ends for one of two reasons, so no stop request means the engine
    // left the connected state. With --once there was no wait and nothing counts as a drop.
    const bool dropped = !stopRequested && !options.once;
    if (dropped)
        say(QStringLiteral("the tunnel dropped"));
    // Runs after a drop and after a failed probe too. A failure is printed but leaves the result
    // of the session as it was.
    try {
        co_await engine.disconnect();
    } catch (const std::exception &failure) {
        say(QStringLiteral("disconnect: ") + failureText(failure));
    }
    // A drop outranks the probe: probe ok and then a drop gives 3, while a failed probe followed
    // by Ctrl-C gives 1.
    co_return dropped ? exitDropped : (works ? exitOk : exitFailed);
}

// Nothing awaits this task, so it has to turn the session's failure into a message and an exit
// code itself.
QCoro::Task<> runSession(QCoro::Task<int> task)
{
    int code = exitFailed;
    try {
        code = co_await std::move(task);
    } catch (const std::exception &failure) {
        say(QStringLiteral("error: ") + failureText(failure));
    }
    // The last status changes are queued; print them before leaving.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::exit(code);
}

int connectCommand(const QStringList &arguments)
{
    QString error;
    const auto options = parse(arguments, &error);
    if (!options) {
        QTextStream(stderr) << "corvane-tool connect: " << error << '\n';
        return exitUsage;
    }
    // parse leaves `error` untouched when it succeeds, so any text found in it now comes from
    // reading the environment.
    auto service = ServiceConfig::fromEnvironment(&error);
    if (!error.isEmpty()) {
        QTextStream(stderr) << "corvane-tool connect: " << error << '\n';
        return exitBadInput;
    }
    // Locals are destroyed in reverse order, so the engine goes before the context, the process
    // runner and the clock it was built on. Keep this order.
    RealClock clock;
    QtProcessRunner processes(clock);
    const EngineContext context { clock, processes, service, Paths::fromSystem() };
    const auto engine = VpnEngine::forPlatform(context, options->coreDir);
    // Connected before the session starts, so the first status changes are printed as well.
    QObject::connect(&engine->statusStream(), &VpnStatusStream::changed, &engine->statusStream(),
        [](VpnStatus status) { say(QStringLiteral("status: ") + vpnStatusName(status)); });
    std::signal(SIGINT, requestStop);
    std::signal(SIGTERM, requestStop);
    // The task runs up to its first suspension here and goes on inside the event loop; dropping
    // the returned QCoro task does not cancel it.
    runSession(session(*options, clock, *engine, service));
    return QCoreApplication::exec();
}

// Initialised before main looks through commands(), which is how the command is found without main
// naming it.
const bool registered = registerCommand({ QStringLiteral("connect"),
    QStringLiteral("<share-link> [--route off|custom|smart] [--core-dir DIR] [--once]"), connectCommand });

} // namespace
