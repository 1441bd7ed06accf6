#include "run_host.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

// The host's exit codes, checked on real processes: the corvane program
// for a normal close, and this test program itself (running the same host
// code with a root view that cannot be built) for the failure.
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

    void rootViewThatCannotBeBuiltExitsWithOne()
    {
        auto env = m_env;
        env.insert("TST_HOST_BROKEN_ROOT", "1");
        const auto [code, err] = run(QCoreApplication::applicationFilePath(), {}, env);
        QCOMPARE(code, 1);
        QVERIFY2(err.contains("Failed to create view controller.\n"), qPrintable(err));
        QVERIFY(!err.contains("first frame"));
    }

    void brokenServiceOverrideRefusesToStart()
    {
        auto env = m_env;
        QFile file(m_home.filePath("bad.json"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("{\"hosts\":{\"api.corvane.test\":\"10.0.0.1:80\"}}");
        file.close();
        env.insert("CORVANE_DEV_SERVICE", file.fileName());
        const auto [code, err] = run(CORVANE_BINARY_DIR "/host/corvane", {}, env);
        QCOMPARE(code, 1);
        QVERIFY2(!err.contains("first frame"), qPrintable(err));
    }

private:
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
    // Child mode: the real host with a root view that does not exist.
    if (qEnvironmentVariableIsSet("TST_HOST_BROKEN_ROOT"))
        return corvane::host::runHost(argc, argv, { QUrl(QStringLiteral("qrc:/Corvane/NoSuchView.qml")) });
    QCoreApplication app(argc, argv);
    HostTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_host.moc"
