// Press → connected through the platform engine and a real core on
// loopback, beside the floor measured in the same run: the bare core started
// on the same configuration until it listens, plus one probe through it.
// Then the client's own CPU while it sits connected and idle.
//
// Runs as root: it moves itself into a loopback-only network namespace
// first, so the core's public DNS servers and probe hosts go nowhere.
//
//   bench_connect [runs (default 10)] [idle seconds (default 60)]

#include "core_lab/core_folder.h"
#include "core_lab/lab_file.h"
#include "core_lab/lab_process.h"
#include "core_lab/lab_sink.h"
#include "core_lab/lab_world.h"
#include "core_lab/loopback_namespace.h"
#include "core_lab/vless_server.h"
#include "platform/paths.h"
#include "platform/qt_process_runner.h"
#include "platform/real_clock.h"
#include "platform/service_config.h"
#include "probes/probe_internet.h"
#include "vpn/engine_context.h"
#include "vpn/local_xray_engine.h"
#include "vpn/vpn_engine.h"
#include "xray/client_config.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QStandardPaths>
#include <QTcpSocket>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>

using namespace corvane;
using namespace corvane::test;

namespace {

// Times a full connect through the engine against the least a core needs to start and pass one
// probe, then measures the client's CPU while connected. Preparation builds a private world in a
// temporary folder: a VLESS server, a sink that answers probes, and an environment pointing into
// that folder. The measuring coroutine then alternates bare-core and engine runs, prints both
// medians and finishes with the idle phase. Both kinds of run use the same local HTTP port, so
// each must release it before the next begins.
const QString userId = QStringLiteral("6f1c9a52-3d1e-4b8a-9f0e-2a7c5d4b8e13");

// A `gsettings` that accepts every change and keeps none: the engine's
// system-proxy step runs its real commands without touching a desktop.
const QByteArray silentGsettings = "#!/bin/sh\n[ \"$1\" = get ] && echo \"'none'\"\nexit 0\n";

// Members are destroyed in reverse order, so the server process goes before the sink it forwards
// to, and the folder goes last. The link is built from the current server settings, so it is
// usable only once prepare has set the port and user.
struct Lab {
    QTemporaryDir dir;
    LabSink sink;
    VlessServerSetup server;
    std::unique_ptr<LabProcess> serverProcess;
    ServiceConfig service;

    QString path(const QString &name) const { return QDir(dir.path()).filePath(name); }
    QString link() const { return vlessLink(server, userId); }
};

// Adds user and system time of this process alone; the core, being a child process, is not
// counted. For example, 1.2 s of user and 0.3 s of system time give 1,500,000.
qint64 cpuMicroseconds()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return qint64(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000000 + usage.ru_utime.tv_usec
        + usage.ru_stime.tv_usec;
}

// Sorts its own copy, so the caller's order is kept. The list must not be empty. An even count
// averages the two middle values: 4, 1, 3, 2 gives 2.5.
double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    const auto middle = values.size() / 2;
    return values.size() % 2 != 0 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// Polls as fast as a port wait sensibly can, so the floor is not padded.
QCoro::Task<bool> portOpens(Clock &clock, quint16 port, Millis limit)
{
    const qint64 until = clock.now() + limit.count();
    while (clock.now() < until) {
        // A fresh socket for every attempt, so no state of a failed connect carries over.
        QTcpSocket socket;
        socket.connectToHost(QHostAddress::LocalHost, port);
        if (socket.waitForConnected(50))
            co_return true;
        co_await clock.sleep(2ms);
    }
    co_return false;
}

// The bare core on the client's own configuration, until a probe gets through.
QCoro::Task<std::optional<double>> floorOnce(Clock &clock, Lab &lab)
{
    const QString folder = lab.path(QStringLiteral("xray"));
    const QString config = lab.path(QStringLiteral("floor.json"));
    // Written before the clock starts, so making the configuration is not part of the floor. An
    // empty answer means success.
    if (!writeLabFile(config, QByteArray::fromStdString(clientConfigText(lab.link(), false, lab.service))).isEmpty())
        co_return std::nullopt;
    QElapsedTimer elapsed;
    elapsed.start();
    QString error;
    // The handle is local to this coroutine, so the core lasts until the result is returned, after
    // the time has been read.
    const auto core = startCore(folder, config, coreEnvironment(folder), &error);
    if (!core)
        co_return std::nullopt;
    const bool listening = co_await portOpens(clock, LocalXrayEngine::httpPort, 5s);
    const auto proxy = QStringLiteral("127.0.0.1:%1").arg(LocalXrayEngine::httpPort);
    bool through = false;
    if (listening)
        through = co_await probeInternet(clock, lab.service.probeTargets, proxy, 4s);
    const double ms = double(elapsed.nsecsElapsed()) / 1e6;
    co_return through ? std::optional<double>(ms) : std::nullopt;
}

// One press: from the call until the engine reports itself connected.
QCoro::Task<std::optional<double>> pressOnce(VpnEngine &engine, Lab &lab)
{
    QElapsedTimer elapsed;
    elapsed.start();
    try {
        // A failure is caught and printed rather than passed on, so the disconnect below runs in
        // either case.
        co_await engine.connect(lab.link(), false, {});
    } catch (const std::exception &failure) {
        std::fprintf(stderr, "connect failed: %s\n", failure.what());
    }
    const double ms = double(elapsed.nsecsElapsed()) / 1e6;
    // Read before disconnecting, which would change the status.
    const bool connected = engine.status() == VpnStatus::connected;
    co_await engine.disconnect();
    co_return connected ? std::optional<double>(ms) : std::nullopt;
}

QCoro::Task<int> measure(Lab &lab, int runs, int idleSeconds)
{
    RealClock clock;
    QtProcessRunner processes(clock);
    // Built after prepare has changed HOME and the data folder and filled in the service settings,
    // so the engine works inside the lab.
    const EngineContext context { clock, processes, lab.service, Paths::fromSystem() };
    const auto engine = VpnEngine::forPlatform(context, lab.path(QStringLiteral("xray")));
    co_await engine->cleanupAtLaunch();

    QList<double> floors;
    QList<double> presses;
    for (int run = 0; run < runs; ++run) {
        // Alternating keeps a slow stretch of the machine from favouring one.
        const auto floor = co_await floorOnce(clock, lab);
        co_await clock.sleep(200ms); // the floor's core has gone and freed its ports
        const auto press = co_await pressOnce(*engine, lab);
        co_await clock.sleep(200ms);
        // One failed half ends the whole benchmark, so the medians are over equally many floors
        // and presses.
        if (!floor || !press) {
            std::fprintf(stderr, "run %d failed (floor %s, press %s)\n", run + 1, floor ? "ok" : "failed",
                press ? "ok" : "failed");
            co_return 1;
        }
        floors << *floor;
        presses << *press;
        std::printf("run %2d: floor %7.1f ms, press → connected %7.1f ms\n", run + 1, *floor, *press);
    }
    const double floorMedian = median(floors);
    const double pressMedian = median(presses);
    std::printf("median floor (core start to listening + one probe): %.1f ms\n", floorMedian);
    std::printf("median press → connected: %.1f ms\n", pressMedian);
    // A floor of 100 ms and a press of 130 ms print as 30.0 ms and a ratio of 1.30.
    std::printf(
        "overhead over the floor: %.1f ms (ratio %.2f)\n", pressMedian - floorMedian, pressMedian / floorMedian);

    if (idleSeconds > 0) {
        co_await engine->connect(lab.link(), false, {});
        // Taken after connecting, so the work of the connect stays out of the idle figure.
        const qint64 cpuBefore = cpuMicroseconds();
        QElapsedTimer wall;
        wall.start();
        co_await clock.sleep(std::chrono::seconds(idleSeconds));
        // Both sides are in microseconds. 30,000 of CPU over 60 seconds is 0.0005, printed as
        // 0.050 %.
        const double cpuShare = double(cpuMicroseconds() - cpuBefore) / double(wall.nsecsElapsed() / 1000);
        std::printf("client CPU while connected and idle for %d s: %.3f %% of a core\n", idleSeconds, cpuShare * 100);
        co_await engine->disconnect();
    }
    co_return 0;
}

// Returns an empty string on success, otherwise what went wrong. The order matters: folders before
// the files in them, and the server's port and redirect before its configuration is written.
QString prepare(Lab &lab)
{
    if (!lab.dir.isValid())
        return QStringLiteral("no temporary folder");
    QDir root(lab.dir.path());
    for (const char *folder : { "xray", "bin", "home" })
        root.mkdir(QString::fromLatin1(folder));
    if (QString error = prepareCoreFolder(lab.path(QStringLiteral("xray"))); !error.isEmpty())
        return error;
    const QString gsettings = lab.path(QStringLiteral("bin/gsettings"));
    if (QString error = writeLabFile(gsettings, silentGsettings); !error.isEmpty())
        return error;
    QFile::setPermissions(gsettings, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("PATH", (lab.path(QStringLiteral("bin")) + ':' + qEnvironmentVariable("PATH")).toUtf8());
    qputenv("HOME", lab.path(QStringLiteral("home")).toUtf8());
    qputenv("XDG_DATA_HOME", lab.path(QStringLiteral("home/data")).toUtf8());
    qputenv("TMPDIR", lab.dir.path().toUtf8());

    if (!lab.sink.isListening())
        return QStringLiteral("the sink does not listen");
    lab.server.port = freeLoopbackPort();
    lab.server.userId = userId;
    lab.server.redirect = lab.sink.endpoint();
    const QString serverConfig = lab.path(QStringLiteral("server.json"));
    if (QString error = writeLabFile(serverConfig, vlessServerConfig(lab.server)); !error.isEmpty())
        return error;
    QString error;
    const QString v2ray = QStandardPaths::findExecutable(QStringLiteral("v2ray"));
    if (v2ray.isEmpty())
        return QStringLiteral("v2ray is not installed (tools/install-deps.sh installs it)");
    lab.serverProcess = LabProcess::start(v2ray, { QStringLiteral("-c"), serverConfig }, lab.dir.path(),
        QProcessEnvironment::systemEnvironment(), &error);
    // Without a process the start error is reported; with one that never opened its port, the tail
    // of its output.
    if (!lab.serverProcess || !lab.serverProcess->waitForPort(lab.server.port, 5000))
        return QStringLiteral("the VLESS server did not start: ")
            + (lab.serverProcess ? lab.serverProcess->tail() : error);

    // Probes name a lab host; through the tunnel they land on the sink.
    lab.service = ServiceConfig::builtIn();
    lab.service.probeTargets
        = { ProbeTarget { QStringLiteral("127.0.0.1"), lab.sink.port(), lab::probePath, lab::tunnelHost } };
    return {};
}

QCoro::Task<> run(Lab &lab, int runs, int idleSeconds)
{
    const int code = co_await measure(lab, runs, idleSeconds);
    // exit has an effect only while exec is running. The 200 ms wait in the first run comes before
    // measure can finish, which lets main get there.
    QCoreApplication::exit(code);
}

} // namespace

int main(int argc, char *argv[])
{
    // Done before anything else, so every socket and child process made later belongs to the
    // isolated namespace.
    if (const QString failure = enterLoopbackNamespace(); !failure.isEmpty()) {
        std::fprintf(
            stderr, "bench_connect needs a loopback-only network namespace (run as root): %s\n", qPrintable(failure));
        return 1;
    }
    QCoreApplication application(argc, argv);
    // atoi gives 0 for text that is not a number, which becomes one run here and skips the idle
    // phase below.
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 10;
    const int idleSeconds = argc > 2 ? std::max(0, atoi(argv[2])) : 60;
    Lab lab;
    if (const QString failure = prepare(lab); !failure.isEmpty()) {
        std::fprintf(stderr, "bench_connect: %s\n", qPrintable(failure));
        return 1;
    }
    // The coroutine starts at once and continues from the event loop. It borrows the lab, which
    // stays alive because main waits in exec.
    auto task = run(lab, runs, idleSeconds);
    return QCoreApplication::exec();
}
