#include "demo_service_runner.h"
#include "returning_user.h"

#include <QImage>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>

using namespace corvane;
using namespace corvane::test;

// The real client, offscreen, against the real demo service on loopback:
// it must start, show its first frame, leave a picture of it and close
// cleanly, signed out and signed in.
class UiSmokeTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QVERIFY2(QFile::exists(demoServicePath()), "build the corvane-demo-service target first");
        QVERIFY(m_service.start(
            { "--seed", demoSeedPath(), "--port", "0", "--print-config", m_dir.filePath("service.json") }));
    }

    void signedOutShowsTheLoginPage()
    {
        const FirstFrame frame = runClient("signed-out");
        QCOMPARE(frame.page, "LoginScreen");
        QVERIFY(!frame.shot.isNull());
        QVERIFY(distinctColours(frame.shot) > 20); // text and chrome, not an empty window
        m_signedOutShot = frame.shot;
    }

    void signedInShowsTheAccount()
    {
        // Sign in the way the login screen will: code, then token.
        QString failure;
        QVERIFY2(storeReturningUser(m_service.port(), m_dir.filePath("signed-in/data/Corvane/Corvane"), &failure),
            qPrintable(failure));

        const FirstFrame frame = runClient("signed-in");
        QCOMPARE(frame.page, "HomeScreen");
        QVERIFY(!frame.shot.isNull());
        QVERIFY(distinctColours(frame.shot) > 20);
        QVERIFY(!m_signedOutShot.isNull());
        QVERIFY(frame.shot != m_signedOutShot);
    }

private:
    // What the client reported and pictured at its first frame; an empty
    // page and a null picture when it did not get there.
    struct FirstFrame {
        QString page;
        QImage shot;
    };

    FirstFrame runClient(const QString &name)
    {
        const QString home = m_dir.filePath(name);
        QDir().mkpath(home);
        const QString shot = home + "/screenshot.png";
        QFile::remove(shot);
        auto env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("XDG_DATA_HOME", home + "/data");
        env.insert("XDG_CONFIG_HOME", home + "/config");
        env.insert("CORVANE_DEV_SERVICE", m_dir.filePath("service.json"));
        env.insert("CORVANE_CLOSE_AFTER_FIRST_FRAME", "1");
        env.insert("CORVANE_SCREENSHOT", shot);
        QProcess client;
        client.setProcessEnvironment(env);
        client.start(CORVANE_BINARY_DIR "/host/corvane");
        if (!client.waitForFinished(60000)) {
            client.kill();
            client.waitForFinished();
        }
        const QString err = QString::fromUtf8(client.readAllStandardError());
        if (client.exitStatus() != QProcess::NormalExit || client.exitCode() != 0) {
            qWarning().noquote() << err;
            return {};
        }
        // Kept beside the build for a person to look at.
        QFile::remove(QStringLiteral(CORVANE_BINARY_DIR "/ui-smoke-%1.png").arg(name));
        QFile::copy(shot, QStringLiteral(CORVANE_BINARY_DIR "/ui-smoke-%1.png").arg(name));
        static const QRegularExpression pageLine(
            QStringLiteral("^corvane: first page (\\S+)$"), QRegularExpression::MultilineOption);
        return { pageLine.match(err).captured(1), QImage(shot) };
    }

    static int distinctColours(const QImage &image)
    {
        QSet<QRgb> colours;
        for (int y = 0; y < image.height(); y += 4) {
            for (int x = 0; x < image.width(); x += 4)
                colours.insert(image.pixel(x, y));
        }
        return int(colours.size());
    }

    QTemporaryDir m_dir;
    DemoServiceRunner m_service;
    QImage m_signedOutShot;
};

QTEST_GUILESS_MAIN(UiSmokeTest)
#include "tst_ui_smoke.moc"
