/*
 * Pins down the scripted process runner, both for programs run to their end and for children that
 * stay alive. run() takes its answer from a handler for that program, then from the queue, then
 * from a default success, and spends the answer's delay on the fake clock. start() hands the
 * caller a child whose output and exit the test triggers itself. Calls of both kinds are recorded.
 */
#include "fake_process_runner.h"
#include "sync_await.h"

#include <QSignalSpy>
#include <QTest>

using namespace corvane;
using corvane::test::syncAwait;

// The fake stands in for real programs in the engine tests, so its timing
// and its records must be exactly what those tests rely on.
class FakeProcessRunnerTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void runAnswersInVirtualTimeFromHandlerThenQueue()
    {
        FakeClock clock;
        FakeProcessRunner runner(clock);
        // Echoes its arguments and takes 2 s of virtual time. A program with a handler leaves the
        // queue alone, so both answers below remain for the later calls.
        runner.onProgram("tasklist", [](const FakeProcessCall &call) {
            return FakeRunAnswer { 0, call.arguments.join(' ').toUtf8(), {}, false, false, 2s };
        });
        runner.queueAnswer({ 3, "first", "oops", false, false, 0ms });
        // The first true marks a program that could not be started, as the missing.exe check
        // shows.
        runner.queueAnswer({ 0, {}, {}, true, false, 0ms });

        const auto listed = syncAwait(clock, runner.run("tasklist", { "/FI", "IMAGENAME eq xray.exe" }, 10s));
        QCOMPARE(clock.now(), 2000);
        QCOMPARE(listed.standardOutput, QByteArray("/FI IMAGENAME eq xray.exe"));
        const auto queued = syncAwait(clock, runner.run("reg", { "query" }, 10s));
        QCOMPARE(queued.exitCode, 3);
        QCOMPARE(queued.standardError, QByteArray("oops"));
        QVERIFY(!syncAwait(clock, runner.run("missing.exe", {}, 10s)).started);
        // By now the queue is empty, and a call nobody scripted counts as started, finished and
        // successful.
        const auto unscripted = syncAwait(clock, runner.run("schtasks", {}, 10s));
        QVERIFY(unscripted.started && unscripted.finished && unscripted.exitCode == 0);
        // The list keeps call order and includes the program that failed to start.
        QCOMPARE(runner.commandLines(),
            (QStringList { "tasklist /FI IMAGENAME eq xray.exe", "reg query", "missing.exe", "schtasks" }));
        QCOMPARE(runner.calls.first().arguments.size(), 2); // arguments kept apart, not re-split
        // The delays after the first call are 0 ms, so the clock has not moved since.
        QCOMPARE(clock.now(), 2000);
    }

    void runPastItsLimitIsKilledAtTheLimit()
    {
        FakeClock clock;
        FakeProcessRunner runner(clock);
        // The answer would need 30 s but the limit is 5 s, so its exit code 0 must give way to -1
        // with crashed set.
        runner.queueAnswer({ 0, "partial", {}, false, false, 30s });
        const auto result = syncAwait(clock, runner.run("powershell", {}, 5s));
        QCOMPARE(clock.now(), 5000);
        QVERIFY(result.started);
        QVERIFY(!result.finished);
        QVERIFY(result.crashed);
        QCOMPARE(result.exitCode, -1);
    }

    void childrenAreRecordedAndDrivenByTheTest()
    {
        FakeClock clock;
        FakeProcessRunner runner(clock);
        runner.failStart("missing", "No such file");
        QProcessEnvironment environment;
        environment.insert("XRAY_LOCATION_ASSET", "C:/x");
        QString error;
        // A start scripted to fail returns null and puts the reason in error.
        QVERIFY(!runner.start("missing", {}, "C:/x", environment, &error));
        QCOMPARE(error, QStringLiteral("No such file"));

        auto child = runner.start("xray", { "run", "-c", "corvane-xray.json" }, "C:/x", environment, &error);
        QVERIFY(child);
        QCOMPARE(runner.calls.last().workingDirectory, QStringLiteral("C:/x"));
        QCOMPARE(runner.calls.last().environment, environment);
        QCOMPARE(runner.children.size(), 1);
        // The spies are attached before any output or kill, since a signal emitted earlier would
        // go uncounted.
        QSignalSpy lines(child.get(), &ChildProcess::standardOutputLine);
        QSignalSpy exits(child.get(), &ChildProcess::exited);
        runner.children.first()->printOutput("started");
        QCOMPARE(lines.size(), 1);

        child->kill();
        QCOMPARE(exits.size(), 0); // a kill lands through the event loop, as a real one does
        QVERIFY(child->isRunning());
        // Delivers the queued exit; until then the child still counts as running.
        FakeClock::flushEvents();
        QCOMPARE(exits.size(), 1);
        // A killed child reports exit code -1 and true for crashed.
        QCOMPARE(exits.first(), (QVariantList { -1, true }));
        // The child is already gone, so neither this exit nor the second kill may emit again.
        runner.children.first()->exit(0);
        child->kill();
        FakeClock::flushEvents();
        QCOMPARE(exits.size(), 1);
        child.reset();
        // The test owns the child; the runner keeps a guarded pointer that turns null when the
        // child is deleted.
        QVERIFY(runner.children.first().isNull());
    }
};

QTEST_GUILESS_MAIN(FakeProcessRunnerTest)
#include "tst_fake_process_runner.moc"
