#include "platform/qt_process_runner.h"
#include "real_await.h"

#include <QDir>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <signal.h>

using namespace corvane;
using corvane::test::realAwait;

namespace {

// Everything a child said, in order, and how it ended.
struct ChildLog {
    explicit ChildLog(ChildProcess &child)
    {
        QObject::connect(&child, &ChildProcess::standardOutputLine, [this](const QString &l) { output << l; });
        QObject::connect(&child, &ChildProcess::standardErrorLine, [this](const QString &l) { errors << l; });
        QObject::connect(&child, &ChildProcess::exited, [this, &child](int code, bool crashed) {
            exits << QStringLiteral("%1%2").arg(code).arg(crashed ? QStringLiteral(" crashed") : QString());
            outputAtExit = output;
            runningAtExit = child.isRunning();
        });
    }
    QStringList output;
    QStringList errors;
    QStringList exits;
    QStringList outputAtExit;
    bool runningAtExit = true;
};

// Real children end on their own time; a second `exited` would come within
// a few event-loop turns after the first, so look a little longer.
bool waitForExit(const ChildLog &log)
{
    if (!QTest::qWaitFor([&] { return !log.exits.isEmpty(); }, 10000))
        return false;
    QTest::qWait(50);
    return true;
}

QProcessEnvironment environmentOf(std::initializer_list<std::pair<QString, QString>> variables)
{
    QProcessEnvironment environment;
    for (const auto &[name, value] : variables)
        environment.insert(name, value);
    return environment;
}

} // namespace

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
        QTest::addRow("echo with spaces and Cyrillic in one argument")
            << "/bin/echo" << QStringList { "a  b", "в" } << 0 << QByteArray("a  b в\n") << QByteArray();
        QTest::addRow("arguments reach the program untouched by a shell")
            << "printf" << QStringList { "%s|", "$HOME", "a;b", "*", "'q'" } << 0 << QByteArray("$HOME|a;b|*|'q'|")
            << QByteArray();
        QTest::addRow("exit code and both channels")
            << "/bin/sh" << QStringList { "-c", "printf out; printf err >&2; exit 3" } << 3 << QByteArray("out")
            << QByteArray("err");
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
        QVERIFY(result.finished);
        QVERIFY(!result.crashed);
        QTEST(result.exitCode, "exitCode");
        QTEST(result.standardOutput, "standardOutput");
        QTEST(result.standardError, "standardError");
    }

    void missingProgramAnswersAtOnce()
    {
        RealClock clock;
        QtProcessRunner runner(clock);
        QElapsedTimer elapsed;
        elapsed.start();
        const auto result = realAwait(clock, runner.run("/nonexistent/corvane-missing", { "x" }, 30s), 35s);
        QVERIFY(!result.started);
        QVERIFY(!result.finished);
        QVERIFY2(elapsed.elapsed() < 2000, qPrintable(QString::number(elapsed.elapsed())));
    }

    void runIsKilledAtItsLimit()
    {
        RealClock clock;
        QtProcessRunner runner(clock);
        QElapsedTimer elapsed;
        elapsed.start();
        const auto result = realAwait(clock, runner.run("/bin/sh", { "-c", "printf started; exec sleep 30" }, 300ms));
        QVERIFY(result.started);
        QVERIFY(!result.finished);
        QVERIFY(result.crashed);
        QCOMPARE(result.exitCode, -1);
        QCOMPARE(result.standardOutput, QByteArray("started"));
        QVERIFY2(elapsed.elapsed() >= 300 && elapsed.elapsed() < 3000, qPrintable(QString::number(elapsed.elapsed())));
    }

    void heldRunsStartOnReleaseOrAtTheLimit()
    {
        RealClock clock;
        QtProcessRunner runner(clock);
        QTemporaryDir dir;
        const QString marker = dir.filePath("ran");
        runner.hold(30s);
        auto held = runner.run("touch", { marker }, 10s);
        QTest::qWait(200);
        QVERIFY(!QFile::exists(marker));
        runner.release();
        QVERIFY(realAwait(clock, std::move(held)).finished);
        QVERIFY(QFile::exists(marker));

        // Never released: the limit lets it go.
        QElapsedTimer elapsed;
        elapsed.start();
        runner.hold(300ms);
        QVERIFY(realAwait(clock, runner.run("true", {}, 10s)).finished);
        QVERIFY2(elapsed.elapsed() >= 300, qPrintable(QString::number(elapsed.elapsed())));
    }

    void childOutputArrivesAsLines_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<QStringList>("output");
        QTest::addColumn<QStringList>("errors");
        QTest::addColumn<QString>("exit");
        QTest::addRow("\\r\\n endings, an empty line and an unterminated last line")
            << "printf 'one\\r\\n\\r\\ntwo\\nlast'; printf 'e1\\r\\ne2' >&2; exit 4"
            << QStringList { "one", "", "two", "last" } << QStringList { "e1", "e2" } << "4";
        QTest::addRow("a line written in two pieces stays one line")
            << "printf 'ab'; sleep 0.1; printf 'c\\nd'; sleep 0.1; printf 'e\\n'" << QStringList { "abc", "de" }
            << QStringList {} << "0";
        QTest::addRow("Cyrillic split across writes") << "printf '\\320'; sleep 0.1; printf '\\264\\320\\260\\n'"
                                                      << QStringList { "да" } << QStringList {} << "0";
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
        QCOMPARE(log.output.value(0), QDir(dir.path()).canonicalPath());
        QCOMPARE(variables, (QStringList { "CORVANE_X=значение с пробелом", "XRAY_LOCATION_ASSET=/a" }));
    }

    void childThatCannotStartIsEmptyWithAReason_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("folder");
        QTest::addRow("missing program") << "/nonexistent/xray" << QDir::tempPath();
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
        QElapsedTimer elapsed;
        elapsed.start();
        QVERIFY(!runner.start(program, {}, folder, QProcessEnvironment::systemEnvironment(), &error));
        QVERIFY(!error.isEmpty());
        QVERIFY(elapsed.elapsed() < 2000);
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
        child->kill();
        QVERIFY(waitForExit(log));
        QCOMPARE(log.exits, QStringList { "-1 crashed" });
        QVERIFY(!child->isRunning());
        child->kill(); // gone: harmless, no second exit
        QTest::qWait(20);
        QCOMPARE(log.exits.size(), 1);
    }

    void destroyingARunningChildEndsIt()
    {
        RealClock clock;
        QtProcessRunner runner(clock);
        auto child = runner.start("/bin/sleep", { "30" }, QDir::tempPath(), QProcessEnvironment(), nullptr);
        QVERIFY(child);
        const auto pid = child->pid();
        child.reset();
        QVERIFY(::kill(pid_t(pid), 0) != 0); // no such process any more (already reaped)
    }
};

QTEST_GUILESS_MAIN(QtProcessRunnerTest)
#include "tst_qt_process_runner.moc"
