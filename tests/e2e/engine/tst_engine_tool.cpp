#include "core_lab/core_folder.h"
#include "core_lab/lab_file.h"
#include "core_lab/lab_process.h"
#include "core_lab/lab_sink.h"
#include "core_lab/lab_world.h"
#include "core_lab/loopback_namespace.h"
#include "core_lab/vless_server.h"
#include "vpn/local_xray_engine.h"
#include "vpn/proc_scan.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <cstdio>

using namespace corvane;
using namespace corvane::test;

namespace {

constexpr int startLimitMs = 5000;
// Port wait and probe loop of a failing connect, with room for a loaded machine.
constexpr int connectLimitMs = 30000;

const QString userId = QStringLiteral("6f1c9a52-3d1e-4b8a-9f0e-2a7c5d4b8e13");
const QString proxySchema = QStringLiteral("org.gnome.system.proxy");

// A `gsettings` stand-in keeping "schema key<TAB>value" lines in the file
// named by FAKE_GSETTINGS_STORE: the desktop whose proxy the engine changes.
// Runs take turns on a lock, as writes through the settings daemon do: the
// engine sets several keys at once.
const QByteArray fakeGsettings = R"sh(#!/bin/sh
store="$FAKE_GSETTINGS_STORE"
exec 9>"$store.lock"
flock 9
tab="$(printf '\t')"
case "$1" in
list-keys) [ "$2" = org.gnome.system.proxy ] && exit 0; exit 1 ;;
get) line=$(grep -F -- "$2 $3$tab" "$store" | tail -n 1)
     [ -n "$line" ] || exit 1
     printf '%s\n' "${line#*$tab}" ;;
set) grep -v -F -- "$2 $3$tab" "$store" > "$store.new"
     printf '%s %s\t%s\n' "$2" "$3" "$4" >> "$store.new"
     mv "$store.new" "$store" ;;
*) exit 1 ;;
esac
)sh";

// A core that cannot run: it says why and leaves at once.
const QByteArray brokenCore = R"sh(#!/bin/sh
echo "Xray 1.8.0 (stand-in)" >&2
echo "main: failed to read config files: [corvane-xray.json] > broken on purpose" >&2
exit 23
)sh";

bool portAccepts(quint16 port)
{
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, port);
    return socket.waitForConnected(300);
}

} // namespace

// The platform engine, run headless by `corvane-tool connect` against a
// real core in a loopback-only namespace, with a fake desktop proxy store.
class EngineToolTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        const QString v2ray = QStandardPaths::findExecutable(QStringLiteral("v2ray"));
        QVERIFY2(!v2ray.isEmpty(), "v2ray is not installed (tools/install-deps.sh installs it)");
        QVERIFY(QFileInfo(toolPath()).isExecutable());
        QDir root(m_dir.path());
        for (const auto &folder : { "xray", "no-core", "broken-core", "bin", "tmp", "home", "run" })
            QVERIFY(root.mkdir(QString::fromLatin1(folder)));
        QString error = prepareCoreFolder(root.filePath("xray"));
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QVERIFY(writeExecutable(root.filePath("bin/gsettings"), fakeGsettings));
        QVERIFY(writeExecutable(root.filePath("broken-core/xray"), brokenCore));

        QVERIFY(m_sink.isListening());
        m_server.port = freeLoopbackPort();
        m_server.userId = userId;
        m_server.redirect = m_sink.endpoint();
        const QString serverConfig = root.filePath("server.json");
        error = writeLabFile(serverConfig, vlessServerConfig(m_server));
        QVERIFY2(error.isEmpty(), qPrintable(error));
        m_serverProcess = LabProcess::start(
            v2ray, { "-c", serverConfig }, m_dir.path(), QProcessEnvironment::systemEnvironment(), &error);
        QVERIFY2(m_serverProcess && m_serverProcess->waitForPort(m_server.port, startLimitMs),
            qPrintable(m_serverProcess ? m_serverProcess->tail() : error));

        // Probes name a lab host; through the tunnel they land on the sink.
        const QString service = QStringLiteral(R"({"probes": [{"address": "127.0.0.1", "port": %1,
            "path": "%2", "host": "%3"}]})")
                                    .arg(m_sink.port())
                                    .arg(lab::probePath, lab::tunnelHost);
        error = writeLabFile(root.filePath("service.json"), service.toUtf8());
        QVERIFY2(error.isEmpty(), qPrintable(error));
    }

    void init()
    {
        setDesktop({});
        QVERIFY(coresUsingOurConfig().isEmpty());
    }

    void cleanup()
    {
        if (m_tool && m_tool->state() != QProcess::NotRunning) {
            m_tool->kill();
            m_tool->waitForFinished(5000);
        }
        m_tool.reset();
        // A core a failed test left behind is ours: end it by its PID.
        for (const qint64 pid : coresUsingOurConfig())
            ::kill(pid_t(pid), SIGKILL);
    }

    void connectsProbesAndDisconnectsCleanly()
    {
        startTool({ link() });
        QVERIFY2(waitForLine("probe through 127.0.0.1:10809: ok"), qPrintable(diagnostics()));
        QVERIFY(output().contains("status: connecting\nstatus: connected\n"));
        QCOMPARE(desktopValue(proxySchema + " mode"), "'manual'");
        QCOMPARE(desktopValue(proxySchema + ".http port"), "10809");
        QCOMPARE(coresUsingOurConfig().size(), 1);

        m_tool->terminate(); // SIGTERM, as a service manager or Ctrl-C would
        QVERIFY(waitForExit(startLimitMs));
        QCOMPARE(m_tool->exitCode(), 0);
        QVERIFY2(output().endsWith("status: disconnected\n"), qPrintable(output()));
        QVERIFY(coresUsingOurConfig().isEmpty());
        QVERIFY(!portAccepts(10809));
        QCOMPARE(desktopValue(proxySchema + " mode"), "'none'");
        QCOMPARE(desktopValue(proxySchema + ".http port"), "8080");
    }

    void missingCoreIsReported()
    {
        startTool({ link(), "--core-dir", QDir(m_dir.path()).filePath("no-core"), "--once" });
        QVERIFY(waitForExit(startLimitMs));
        QCOMPARE(m_tool->exitCode(), 1);
        QVERIFY2(
            output().contains("error: Не найдено VPN-ядро (xray) — переустановите приложение\n"), qPrintable(output()));
        QVERIFY(!output().contains("status: connecting"));
    }

    void coreThatFailsAtOnceIsQuoted()
    {
        startTool({ link(), "--core-dir", QDir(m_dir.path()).filePath("broken-core"), "--once" });
        // The engine has seen the core's exit. From now on the local proxy
        // port accepts: a port wait still going after the exit would find it
        // open and go on to the probes.
        QVERIFY2(waitForLine("status: disconnected"), qPrintable(output()));
        QTcpServer lateCore;
        QVERIFY(lateCore.listen(QHostAddress::LocalHost, LocalXrayEngine::httpPort));
        QVERIFY(waitForExit(connectLimitMs));
        QCOMPARE(m_tool->exitCode(), 1);
        QVERIFY2(output().contains("error: VPN-ядро не запустилось\n\nЯдро сказало: main: failed to read config "
                                   "files: [corvane-xray.json] > broken on purpose\n"),
            qPrintable(output()));
        // The port wait stopped at the exit: nothing knocked on the port after
        // it (whatever did is queued by now, the tool being gone).
        lateCore.waitForNewConnection(0);
        QVERIFY(!lateCore.hasPendingConnections());
        // The core's exit is seen while connecting; the failure then ends the
        // attempt.
        QVERIFY2(output().contains("status: connecting\nstatus: disconnected\nstatus: error\n"), qPrintable(output()));
        QVERIFY2(output().endsWith("status: disconnected\n"), qPrintable(output()));
    }

    void coreKilledWhileConnectedDisconnects()
    {
        startTool({ link() });
        QVERIFY2(waitForLine("probe through 127.0.0.1:10809: ok"), qPrintable(diagnostics()));
        const auto cores = coresUsingOurConfig();
        QCOMPARE(cores.size(), 1);
        ::kill(pid_t(cores.first()), SIGKILL);
        QVERIFY(waitForExit(startLimitMs));
        QCOMPARE(m_tool->exitCode(), 3);
        QVERIFY2(output().contains("status: disconnected\nthe tunnel dropped\n"), qPrintable(output()));
        // The exit handler's switch-off and the disconnect's never overlap.
        QVERIFY2(!output().contains("could not set"), qPrintable(output()));
        QCOMPARE(desktopValue(proxySchema + " mode"), "'none'");
    }

    void killedToolIsCleanedUpByTheNextRun()
    {
        // The user's own corporate proxy.
        setDesktop({ { proxySchema + " mode", "'manual'" }, { proxySchema + ".http host", "'proxy.corp.test'" },
            { proxySchema + ".http port", "3128" } });
        const auto before = desktop();

        startTool({ link() });
        QVERIFY2(waitForLine("probe through 127.0.0.1:10809: ok"), qPrintable(diagnostics()));
        QCOMPARE(desktopValue(proxySchema + ".http host"), "'127.0.0.1'");
        m_tool->kill(); // SIGKILL: no clean-up at all
        QVERIFY(waitForExit(startLimitMs));
        const auto orphans = coresUsingOurConfig();
        QCOMPARE(orphans.size(), 1); // the core outlives the client

        startTool({ link(), "--once" });
        QVERIFY(waitForExit(connectLimitMs));
        QVERIFY2(m_tool->exitCode() == 0, qPrintable(output()));
        QCOMPARE(desktop(), before);
        QVERIFY(ProcScan("/proc").isGone(orphans.first()));
        QVERIFY(coresUsingOurConfig().isEmpty());
    }

private:
    QString toolPath() const { return QStringLiteral(CORVANE_BINARY_DIR "/tools/corvane-tool/corvane-tool"); }
    QString link() const { return vlessLink(m_server, userId); }
    QString configPath() const { return QDir(m_dir.path()).filePath("run/corvane-xray.json"); }
    QString storePath() const { return QDir(m_dir.path()).filePath("desktop-proxy"); }
    QList<qint64> coresUsingOurConfig() const
    {
        QList<qint64> alive;
        const ProcScan procs(QStringLiteral("/proc"));
        for (const qint64 pid : procs.withArgument(configPath())) {
            if (!procs.isGone(pid))
                alive << pid;
        }
        return alive;
    }

    static bool writeExecutable(const QString &path, const QByteArray &content)
    {
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write(content) == content.size()
            && file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    // GNOME's defaults (no proxy) with `changes` applied.
    void setDesktop(const QMap<QString, QString> &changes)
    {
        QMap<QString, QString> values { { proxySchema + " mode", "'none'" },
            { proxySchema + " ignore-hosts", "['localhost', '127.0.0.0/8', '::1']" },
            { proxySchema + ".http host", "''" }, { proxySchema + ".http port", "8080" },
            { proxySchema + ".https host", "''" }, { proxySchema + ".https port", "0" },
            { proxySchema + ".socks host", "''" }, { proxySchema + ".socks port", "0" } };
        values.insert(changes);
        QByteArray text;
        for (auto it = values.cbegin(); it != values.cend(); ++it)
            text += (it.key() + '\t' + it.value() + '\n').toUtf8();
        QVERIFY(writeLabFile(storePath(), text).isEmpty());
    }
    QStringList desktop() const
    {
        QFile file(storePath());
        file.open(QIODevice::ReadOnly);
        auto lines = QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
        lines.sort();
        return lines;
    }
    QString desktopValue(const QString &key) const
    {
        for (const auto &line : desktop()) {
            if (line.startsWith(key + '\t'))
                return line.section('\t', 1);
        }
        return {};
    }

    void startTool(const QStringList &arguments)
    {
        QDir root(m_dir.path());
        auto environment = QProcessEnvironment::systemEnvironment();
        environment.insert("PATH", root.filePath("bin") + ':' + environment.value("PATH"));
        environment.insert("FAKE_GSETTINGS_STORE", storePath());
        environment.insert("CORVANE_DEV_SERVICE", root.filePath("service.json"));
        environment.insert("TMPDIR", root.filePath("tmp"));
        environment.insert("XDG_RUNTIME_DIR", root.filePath("run"));
        environment.insert("HOME", root.filePath("home"));
        environment.insert("XDG_DATA_HOME", root.filePath("home/data"));
        // A GNOME session, so the engine sets the desktop's proxy; nothing
        // listens at the address (the stand-in gsettings needs no bus).
        environment.insert("XDG_CURRENT_DESKTOP", "GNOME");
        environment.insert("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + root.filePath("run/no-bus"));
        QStringList all { "connect" };
        all << arguments;
        if (!arguments.contains("--core-dir"))
            all << "--core-dir" << root.filePath("xray");
        m_output.clear();
        m_tool = std::make_unique<QProcess>();
        m_tool->setProcessEnvironment(environment);
        m_tool->setProcessChannelMode(QProcess::MergedChannels);
        QObject::connect(m_tool.get(), &QProcess::readyRead, m_tool.get(), [this] { m_output += m_tool->readAll(); });
        m_tool->start(toolPath(), all);
        QVERIFY(m_tool->waitForStarted(startLimitMs));
    }
    // The tool's output with what the far end of the tunnel saw.
    QString output() const { return QString::fromUtf8(m_output); }
    QString diagnostics() const
    {
        QStringList targets;
        for (const auto &request : m_sink.requests())
            targets << QString::fromLatin1(request.target);
        return output() + "\nsink requests: " + targets.join(' ')
            + "\nsink DNS questions: " + m_sink.dnsQuestions().join(' ') + "\nVLESS server: " + m_serverProcess->tail();
    }
    bool waitForLine(const QString &line)
    {
        QElapsedTimer elapsed;
        elapsed.start();
        while (!output().contains(line + '\n') && elapsed.elapsed() < connectLimitMs) {
            if (m_tool->state() == QProcess::NotRunning)
                break;
            // The sink answering the tunnel lives on this event loop.
            QTest::qWait(20);
        }
        return output().contains(line + '\n');
    }
    bool waitForExit(int limitMs)
    {
        QElapsedTimer elapsed;
        elapsed.start();
        while (m_tool->state() != QProcess::NotRunning && elapsed.elapsed() < limitMs)
            QTest::qWait(20);
        return m_tool->state() == QProcess::NotRunning;
    }

    QTemporaryDir m_dir;
    LabSink m_sink;
    VlessServerSetup m_server;
    std::unique_ptr<LabProcess> m_serverProcess;
    std::unique_ptr<QProcess> m_tool;
    QByteArray m_output;
};

int main(int argc, char *argv[])
{
    if (const QString failure = enterLoopbackNamespace(); !failure.isEmpty()) {
        std::fprintf(stderr, "FAIL!  : EngineToolTest cannot enter a loopback-only network namespace: %s\n",
            qPrintable(failure));
        return 1;
    }
    QCoreApplication application(argc, argv);
    EngineToolTest test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_engine_tool.moc"
