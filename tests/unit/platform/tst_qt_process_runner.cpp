/*
 * Runs real programs through QtProcessRunner and checks its two ways of working: run, which
 * answers once with a ProcessResult, and start, which hands back a live child that reports by
 * signals. The cases about limits, holds and shutdown drive a fake clock, so a limit passes only
 * when the case advances it, while the programs themselves take real time. Marker files touched by
 * the programs tell those cases how far things got. The cases that start a child and follow its
 * signals gather them in a ChildLog, wait for the exit and only then compare.
 */
#include "counting_clock.h"
#include "platform/qt_process_runner.h"
#include "real_await.h"
#include "virtual_run.h"

#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <signal.h>

using namespace corvane;
using namespace corvane::test;

namespace {

// Everything a child said, in order, and how it ended.
struct ChildLog {
    // The lambdas keep the address of this log and have no context object, so the log must stay
    // where it was built, and the child must not signal after the log is gone.
    explicit ChildLog(ChildProcess &child)
    {
        QObject::connect(&child, &ChildProcess::standardOutputLine, [this](const QString &l) { output << l; });
        QObject::connect(&child, &ChildProcess::standardErrorLine, [this](const QString &l) { errors << l; });
        // An exit becomes one string, such as "4" or "-1 crashed", so a single list comparison
        // checks the code, the crash flag and the number of exits.
        QObject::connect(&child, &ChildProcess::exited, [this, &child](int code, bool crashed) {
            exits << QStringLiteral("%1%2").arg(code).arg(crashed ? QStringLiteral(" crashed") : QString());
            outputAtExit = output;
            runningAtExit = child.isRunning();
        });
    }
    QStringList output;
    QStringList errors;
    QStringList exits;
    // A copy taken at the moment of exit. Any line delivered later makes output longer than this
    // and the comparison fails.
    QStringList outputAtExit;
    // Starts as true so that a log that never saw an exit cannot pass for a child that had
    // stopped.
    bool runningAtExit = true;
};

// Real children end on their own time; a second `exited` would already be
// queued behind the first, so what is queued is delivered before looking.
bool waitForExit(const ChildLog &log)
{
    // False means no exit was seen, so callers wrap this in QVERIFY to stop there instead of
    // comparing a half-filled log.
    if (!pumpUntil([&] { return !log.exits.isEmpty(); }))
        return false;
    FakeClock::flushEvents();
    return true;
}

// Builds on an empty environment rather than the test's own, so the child is given these pairs and
// nothing inherited.
QProcessEnvironment environmentOf(std::initializer_list<std::pair<QString, QString>> variables)
{
    QProcessEnvironment environment;
    for (const auto &[name, value] : variables)
        environment.insert(name, value);
    return environment;
}

} // namespace

// Qt Test calls a slot once for each row its _data partner adds. QFETCH and QTEST find columns by
// name, so the names and types must match those given to addColumn.
class QtProcessRunnerTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void runCollectsOutputAndExitCode_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QByteArray>("standardOutput");
        QTest::addColumn<QByteArray>("standardError");
        // The double space is the point: split into two arguments, "a  b" would come back from
        // echo with one space.
        QTest::addRow("echo with spaces and Cyrillic in one argument")
            << "/bin/echo" << QStringList { "a  b", "в" } << 0 << QByteArray("a  b в\n") << QByteArray();
        // printf repeats its format for each remaining argument, so four arguments give four
        // pieces ending in "|". A shell would have expanded $HOME and * and dropped the quotes.
        QTest::addRow("arguments reach the program untouched by a shell")
            << "printf" << QStringList { "%s|", "$HOME", "a;b", "*", "'q'" } << 0 << QByteArray("$HOME|a;b|*|'q'|")
            << QByteArray();
        QTest::addRow("exit code and both channels")
            << "/bin/sh" << QStringList { "-c", "printf out; printf err >&2; exit 3" } << 3 << QByteArray("out")
            << QByteArray("err");
        // cat returns only at end of input. With an inherited terminal it would wait there until
        // the 10 s limit and the run would not count as finished.
        QTest::addRow("standard input is empty, not inherited")
            << "/bin/sh" << QStringList { "-c", "cat; echo done" } << 0 << QByteArray("done\n") << QByteArray();
    }
    void runCollectsOutputAndExitCode()
    {
        QFETCH(QString, program);
        QFETCH(QStringList, arguments);
        RealClock clock;
        QtProcessRunner runner(clock);
        const auto result = realAwait(clock, runner.run(program, arguments, 10s));
        QVERIFY(result.started);
        // A nonzero exit code still counts as finished and not crashed; the row that exits with 3
        // passes these same checks.
        QVERIFY(result.finished);
        QVERIFY(!result.crashed);
        QTEST(result.exitCode, "exitCode");
        QTEST(result.standardOutput, "standardOutput");
        QTEST(result.standardError, "standardError");
    }

    // The runner's limits are on virtual time here, the program is real:
    // time moves only when the test moves it.
    void missingProgramAnswersAtOnce()
    {
        FakeClock clock;
        QtProcessRunner runner(clock);
        // Time never moves: only an answer at once ends this run.
        const auto result
            = VirtualRun<ProcessResult>(clock, runner.run("/nonexistent/corvane-missing", { "x" }, 30s)).result();
        // A program that could not be launched has started false. One killed at its limit has
        // started true and finished false, so the two failures can be told apart.
        QVERIFY(!result.started);
        QVERIFY(!result.finished);
    }

    void runIsKilledAtItsLimit()
    {
        QTemporaryDir dir;
        const QString printed = dir.filePath("printed");
        FakeClock clock;
        QtProcessRunner runner(clock);
        // After -c and the script, "sh" becomes $0 and the path becomes $1. exec puts sleep in the
        // shell's own process, so killing that process leaves no sleep behind holding the output
        // pipe.
        const VirtualRun<ProcessResult> run(clock,
            runner.run("/bin/sh", { "-c", "printf started; touch \"$1\"; exec sleep 30", "sh", printed }, 300ms));
        // The script prints before it touches the file, so once the file exists "started" has been
        // written. Advancing the clock earlier could kill the shell before it printed anything.
        QVERIFY(pumpUntil([&] { return QFile::exists(printed); }));
        clock.advance(300ms);
        const auto result = run.result();
        QVERIFY(result.started);
        QVERIFY(!result.finished);
        QVERIFY(result.crashed);
        QCOMPARE(result.exitCode, -1);
        QCOMPARE(result.standardOutput, QByteArray("started"));
        // Virtual time stood at 0 until the advance, so the run ended exactly at its 300 ms limit,
        // however long the shell really took.
        QCOMPARE(run.endedAt(), 300);
    }

    void heldRunStartsOnReleaseOrAtTheLimit_data()
    {
        QTest::addColumn<bool>("released");
        QTest::addRow("released just before the limit") << true;
        QTest::addRow("never released: the limit lets it go") << false;
    }
    void heldRunStartsOnReleaseOrAtTheLimit()
    {
        QFETCH(bool, released);
        QTemporaryDir dir;
        const QString marker = dir.filePath("ran");
        CountingClock clock;
        QtProcessRunner runner(clock);
        // Must come before run: the hold keeps back runs asked for while it lasts, for 300 ms at
        // most.
        runner.hold(300ms);
        const VirtualRun<ProcessResult> held(clock, runner.run("touch", { marker }, 10s));
        // One millisecond short of the hold's end, so both rows share the same last held moment.
        clock.advance(299ms);
        // Still held: a run that has started its program has armed its own
        // limit, and only the hold's is there.
        QCOMPARE(clock.armed(), 1);
        QVERIFY(!QFile::exists(marker));
        if (released)
            runner.release();
        else
            clock.advance(1ms);
        QVERIFY(held.result().finished);
        QVERIFY(QFile::exists(marker));
        // touch costs no virtual time, so the end equals the moment the run was let go: 299 when
        // released by hand, 299 + 1 = 300 when the hold ran out.
        QCOMPARE(held.endedAt(), released ? 299 : 300);
    }

    void shutdownAnswersEveryRunAtOnce()
    {
        QTemporaryDir dir;
        const QString started = dir.filePath("started");
        const QString heldMarker = dir.filePath("held ran");
        FakeClock clock;
        QtProcessRunner runner(clock);
        const VirtualRun<ProcessResult> running(
            clock, runner.run("/bin/sh", { "-c", "touch \"$1\"; exec sleep 30", "sh", started }, 60s));
        // The first program must really be running before shutdown, so that it is answered as
        // killed and not as never started.
        QVERIFY(pumpUntil([&] { return QFile::exists(started); }));
        // Placed after the first run has started, so one run is under way and the next is held
        // when shutdown comes.
        runner.hold(60s);
        const VirtualRun<ProcessResult> held(clock, runner.run("touch", { heldMarker }, 10s));
        QVERIFY(!runner.idle());

        runner.shutdown();
        // Time never moves: no limit ends these runs.
        const ProcessResult killed = running.result();
        QVERIFY(killed.started);
        QVERIFY(killed.crashed);
        QCOMPARE(killed.exitCode, -1);
        QVERIFY(!held.result().started);
        // A run asked for after shutdown is answered as not started too. It shares the held run's
        // marker, so one check below covers both.
        QVERIFY(!VirtualRun<ProcessResult>(clock, runner.run("touch", { heldMarker }, 10s)).result().started);
        QVERIFY(!QFile::exists(heldMarker));
        QVERIFY(runner.idle());
    }

    void childOutputArrivesAsLines_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<QStringList>("output");
        QTest::addColumn<QStringList>("errors");
        QTest::addColumn<QString>("exit");
        // The doubled backslashes leave \r and \n for the shell's printf to turn into bytes. A
        // line loses its \r\n, an empty line is kept, and the unterminated tail is delivered when
        // the child ends.
        QTest::addRow("\\r\\n endings, an empty line and an unterminated last line")
            << "printf 'one\\r\\n\\r\\ntwo\\nlast'; printf 'e1\\r\\ne2' >&2; exit 4"
            << QStringList { "one", "", "two", "last" } << QStringList { "e1", "e2" } << "4";
        // The pauses make the pieces "ab", "c\nd" and "e\n" likely to arrive in separate reads;
        // joined at line ends they give "abc" and "de".
        QTest::addRow("a line written in two pieces stays one line")
            << "printf 'ab'; sleep 0.1; printf 'c\\nd'; sleep 0.1; printf 'e\\n'" << QStringList { "abc", "de" }
            << QStringList {} << "0";
        // The first write carries only the first of the two UTF-8 bytes of "д". Decoding each read
        // by itself would spoil the letter, so bytes must be kept until the line is whole.
        QTest::addRow("Cyrillic split across writes") << "printf '\\320'; sleep 0.1; printf '\\264\\320\\260\\n'"
                                                      << QStringList { "да" } << QStringList {} << "0";
        // $$ is the shell's own process id, so it kills itself; the unfinished "x" must still be
        // delivered.
        QTest::addRow("a child dying by a signal")
            << "printf x; kill -9 $$" << QStringList { "x" } << QStringList {} << "-1 crashed";
    }
    void childOutputArrivesAsLines()
    {
        QFETCH(QString, script);
        RealClock clock;
        QtProcessRunner runner(clock);
        auto child = runner.start("/bin/sh", { "-c", script }, QDir::tempPath(), QProcessEnvironment(), nullptr);
        QVERIFY(child);
        QVERIFY(child->pid() > 0);
        // Has to be attached before events are pumped again, or early lines and the exit would
        // pass unheard.
        ChildLog log(*child);
        QVERIFY(waitForExit(log));
        QTEST(log.output, "output");
        QTEST(log.errors, "errors");
        QFETCH(QString, exit);
        QCOMPARE(log.exits, QStringList { exit });
        QCOMPARE(log.outputAtExit, log.output); // every line came before the end
        QVERIFY(!log.runningAtExit);
    }

    void childGetsExactlyItsFolderAndEnvironment()
    {
        RealClock clock;
        QtProcessRunner runner(clock);
        QTemporaryDir dir;
        const auto environment
            = environmentOf({ { "CORVANE_X", "значение с пробелом" }, { "XRAY_LOCATION_ASSET", "/a" } });
        auto child = runner.start("/bin/sh", { "-c", "pwd -P; env | sort" }, dir.path(), environment, nullptr);
        QVERIFY(child);
        ChildLog log(*child);
        QVERIFY(waitForExit(log));
        // sh adds PWD itself (and some shells SHLVL and _); nothing of ours leaks in.
        QStringList variables = log.output.mid(1);
        variables.removeIf([](const QString &v) {
            return v.startsWith("PWD=") || v.startsWith("SHLVL=") || v.startsWith("_=") || v.startsWith("OLDPWD=");
        });
        // pwd -P resolves symbolic links, so the expected path has to be canonical as well; a
        // temporary folder may lie behind a link.
        QCOMPARE(log.output.value(0), QDir(dir.path()).canonicalPath());
        QCOMPARE(variables, (QStringList { "CORVANE_X=значение с пробелом", "XRAY_LOCATION_ASSET=/a" }));
    }

    void childThatCannotStartIsEmptyWithAReason_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("folder");
        QTest::addRow("missing program") << "/nonexistent/xray" << QDir::tempPath();
        // The program here exists, so the failure can only come from the folder. The system gives
        // both rows the same "No such file or directory".
        QTest::addRow("missing working folder") << "/bin/echo"
                                                << "/nonexistent/folder";
    }
    void childThatCannotStartIsEmptyWithAReason()
    {
        QFETCH(QString, program);
        QFETCH(QString, folder);
        RealClock clock;
        QtProcessRunner runner(clock);
        QString error;
        QVERIFY(!runner.start(program, {}, folder, QProcessEnvironment::systemEnvironment(), &error));
        // The child's own report of the failure, not a start-up wait that
        // ran out.
        QVERIFY2(error.contains("No such file or directory"), qPrintable(error));
    }

    void killedChildExitsOnce()
    {
        RealClock clock;
        QtProcessRunner runner(clock);
        auto child = runner.start("/bin/sleep", { "30" }, QDir::tempPath(), QProcessEnvironment(), nullptr);
        QVERIFY(child);
        ChildLog log(*child);
        QVERIFY(child->isRunning());
        child->kill();
        // The second kill comes before the exit has been handled and must not produce another one.
        child->kill();
        QVERIFY(waitForExit(log));
        QCOMPARE(log.exits, QStringList { "-1 crashed" });
        QVERIFY(!child->isRunning());
        child->kill(); // gone: harmless, no second exit
        FakeClock::flushEvents();
        QCOMPARE(log.exits.size(), 1);
    }

    void destroyingARunningChildEndsIt()
    {
        RealClock clock;
        QtProcessRunner runner(clock);
        auto child = runner.start("/bin/sleep", { "30" }, QDir::tempPath(), QProcessEnvironment(), nullptr);
        QVERIFY(child);
        // Read before the reset, since the child object is gone afterwards.
        const auto pid = child->pid();
        child.reset();
        // Signal 0 delivers nothing and only asks whether the process exists. A dead but unreaped
        // child would still be found, so a failure here also proves it was reaped.
        QVERIFY(::kill(pid_t(pid), 0) != 0); // no such process any more (already reaped)
    }
};

QTEST_GUILESS_MAIN(QtProcessRunnerTest)
#include "tst_qt_process_runner.moc"
