#include "run_host.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <cstdio>

namespace {

const char windowShownLine[] = "tst_host: a window was shown\n";

// In child mode, reports on standard error every window the host shows.
class ShowWatch : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && watched->isWindowType())
            std::fputs(windowShownLine, stderr);
        return false;
    }
};

void watchShownWindows()
{
    if (qEnvironmentVariableIsSet("TST_HOST_CHILD"))
        qApp->installEventFilter(new ShowWatch(qApp));
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(watchShownWindows)

// The host's exit codes, checked on real processes: the corvane program
// for a normal close, and this test program itself running the same host
// code, watched for the windows it shows.
class HostTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_home.isValid());
        // Everything the client stores goes into a fresh folder, and every
        // service host points at a closed loopback port.
        const QString config = m_home.filePath("service.json");
        QFile file(config);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(
            "{\"domains\":[\"corvane.test\",\"corvane-mirror.test\",\"corvane-backup.test\"],\n"
            "            \"hosts\":{\"api.corvane.test\":\"127.0.0.1:9\",\"corvane.test\":\"127.0.0.1:9\"},\n"
            "            "
            "\"probes\":[{\"address\":\"127.0.0.1\",\"port\":9,\"path\":\"/generate_204\",\"host\":\"probe.test\"}]}");
        file.close();
        // An override that points the service off the machine is refused.
        QFile bad(m_home.filePath("bad.json"));
        QVERIFY(bad.open(QIODevice::WriteOnly));
        bad.write("{\"hosts\":{\"api.corvane.test\":\"10.0.0.1:80\"}}");
        bad.close();
        m_env = QProcessEnvironment::systemEnvironment();
        m_env.insert("QT_QPA_PLATFORM", "offscreen");
        m_env.insert("XDG_DATA_HOME", m_home.filePath("data"));
        m_env.insert("XDG_CONFIG_HOME", m_home.filePath("config"));
        m_env.insert("CORVANE_DEV_SERVICE", config);
        m_env.insert("CORVANE_CLOSE_AFTER_FIRST_FRAME", "1");
    }

    void normalCloseExitsWithZero()
    {
        const auto [code, err] = run(CORVANE_BINARY_DIR "/host/corvane", {});
        QCOMPARE(code, 0);
        QVERIFY2(err.contains("corvane: first frame after"), qPrintable(err));
    }

    // The host's own run, in this program, with a watch on every window it
    // shows: a start-up that fails ends before any window appears, not after
    // an empty one has flashed up.
    void startUpShowsTheWindowOnlyWithTheRootView_data()
    {
        QTest::addColumn<QStringList>("environment");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("errorOutput");
        QTest::addColumn<bool>("windowShown");
        QTest::addRow("normal start: shown, first frame, exit 0")
            << QStringList {} << 0 << "corvane: first frame after" << true;
        QTest::addRow("root view that cannot be built: never shown, exit 1")
            << QStringList { "TST_HOST_ROOT_VIEW=qrc:/Corvane/NoSuchView.qml" } << 1
            << "Failed to create view controller.\n"
            << false;
        QTest::addRow("broken service override: never shown, exit 1")
            << QStringList { "CORVANE_DEV_SERVICE=" + m_home.filePath("bad.json") } << 1 << "CORVANE_DEV_SERVICE"
            << false;
    }

    void startUpShowsTheWindowOnlyWithTheRootView()
    {
        QFETCH(QStringList, environment);
        QFETCH(int, exitCode);
        QFETCH(QString, errorOutput);
        QFETCH(bool, windowShown);
        auto env = m_env;
        env.insert(QStringLiteral("TST_HOST_CHILD"), QStringLiteral("1"));
        for (const QString &variable : environment)
            env.insert(variable.section(QLatin1Char('='), 0, 0), variable.section(QLatin1Char('='), 1));
        const auto [code, err] = run(QCoreApplication::applicationFilePath(), {}, env);
        QCOMPARE(code, exitCode);
        QVERIFY2(err.contains(errorOutput), qPrintable(err));
        QVERIFY2(err.contains(windowShownLine) == windowShown, qPrintable(err));
        QVERIFY2(err.contains("first frame") == windowShown, qPrintable(err));
    }

#ifndef Q_OS_WIN
    // A logout or the package's removal ends the client with SIGTERM: once
    // the window is shown it is closed the orderly way (the exit handler
    // takes a tunnel down), before that the loop just ends; either way the
    // process ends with 0 instead of dying on the signal.
    void terminationSignalEndsTheClientInOrder_data()
    {
        QTest::addColumn<bool>("waitForTheWindow");
        QTest::addRow("before the first frame") << false;
        QTest::addRow("with the window shown") << true;
    }

    void terminationSignalEndsTheClientInOrder()
    {
        QFETCH(bool, waitForTheWindow);
        auto env = m_env;
        env.remove(QStringLiteral("CORVANE_CLOSE_AFTER_FIRST_FRAME"));
        env.insert(QStringLiteral("TST_HOST_CHILD"), QStringLiteral("1"));
        QProcess process;
        process.setProcessEnvironment(env);
        process.start(QCoreApplication::applicationFilePath(), {});
        QVERIFY(process.waitForStarted());
        // Sent only once the handler is in place: before it, SIGTERM would kill.
        QTRY_VERIFY_WITH_TIMEOUT(catchesTermination(process.processId()), 30000);
        QByteArray err;
        if (waitForTheWindow) {
            QTRY_VERIFY_WITH_TIMEOUT((err += process.readAllStandardError()).contains(windowShownLine), 30000);
        }
        process.terminate();
        QVERIFY(process.waitForFinished(30000));
        err += process.readAllStandardError();
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QVERIFY2(process.exitCode() == 0, err.constData());
    }
#endif

private:
#ifndef Q_OS_WIN
    // Whether the process has a handler for SIGTERM ("SigCgt" in its status).
    static bool catchesTermination(qint64 pid)
    {
        QFile status(QStringLiteral("/proc/%1/status").arg(pid));
        if (!status.open(QIODevice::ReadOnly))
            return false;
        for (const QByteArray &line : status.readAll().split('\n')) {
            if (line.startsWith("SigCgt:"))
                return (line.mid(7).trimmed().toULongLong(nullptr, 16) >> (SIGTERM - 1)) & 1;
        }
        return false;
    }
#endif

    std::pair<int, QString> run(
        const QString &program, const QStringList &args, std::optional<QProcessEnvironment> env = std::nullopt)
    {
        QProcess process;
        process.setProcessEnvironment(env.value_or(m_env));
        process.start(program, args);
        if (!process.waitForFinished(60000)) {
            process.kill();
            process.waitForFinished();
            return { -1, "did not end within 60 s" };
        }
        return { process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardError()) };
    }

    QTemporaryDir m_home;
    QProcessEnvironment m_env;
};

int main(int argc, char **argv)
{
    // Child mode: the real host, with the root view the parent names.
    if (qEnvironmentVariableIsSet("TST_HOST_CHILD"))
        return corvane::host::runHost(argc, argv, { QUrl(qEnvironmentVariable("TST_HOST_ROOT_VIEW")) });
    QCoreApplication app(argc, argv);
    HostTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_host.moc"
