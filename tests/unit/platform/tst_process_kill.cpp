/*
 * Starts a child that would sleep for ten minutes, ends it with killProcess and checks that
 * SIGKILL ended it; QProcess on Unix gives the signal's number as exit code.
 */
#include "platform/process_kill.h"

#include <QProcess>
#include <QTest>

#include <csignal>

using namespace corvane;

class TestProcessKill : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void endsAChildOfOurOwnAtOnce()
    {
        QProcess child;
        child.start(QStringLiteral("sleep"), { QStringLiteral("600") });
        QVERIFY(child.waitForStarted());

        QVERIFY(killProcess(child.processId()));

        QVERIFY(child.waitForFinished());
        QCOMPARE(child.exitStatus(), QProcess::CrashExit);
        QCOMPARE(child.exitCode(), SIGKILL);
    }
};

QTEST_GUILESS_MAIN(TestProcessKill)
#include "tst_process_kill.moc"
