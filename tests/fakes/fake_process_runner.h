#pragma once

#include "platform/process_runner.h"

#include <QHash>
#include <QList>
#include <QPointer>

#include <deque>
#include <functional>

namespace corvane {

// What one call to the fake runner asked for, exactly as given.
struct FakeProcessCall {
    enum class Kind { run, start };
    Kind kind = Kind::run;
    QString program;
    QStringList arguments;
    Millis limit { 0 }; // run() only
    QString workingDirectory; // start() only
    QProcessEnvironment environment; // start() only
};

// How a run() ends.
struct FakeRunAnswer {
    int exitCode = 0;
    QByteArray standardOutput;
    QByteArray standardError;
    bool couldNotStart = false;
    bool crashed = false;
    // Virtual time the program takes. At or past the call's limit the run
    // ends at the limit as killed (finished false, crashed, exit code -1),
    // with the output above as what it had printed.
    Millis delay { 0 };
};

// A long-running child the test drives: it prints and exits when told.
// kill() ends it through the event loop, as a real kill does.
class FakeChildProcess final : public ChildProcess {
    Q_OBJECT
public:
    explicit FakeChildProcess(qint64 pid)
        : m_pid(pid)
    {
    }

    qint64 pid() const override { return m_pid; }
    bool isRunning() const override { return !m_exited; }
    void kill() override;

    void printOutput(const QString &line) { Q_EMIT standardOutputLine(line); }
    void printError(const QString &line) { Q_EMIT standardErrorLine(line); }
    // Emits `exited` unless the child has already ended.
    void exit(int exitCode, bool crashed = false);

    int killCalls = 0;

private:
    qint64 m_pid;
    bool m_exited = false;
};

// Records every call and answers from what the test set up. run() asks the
// handler registered for the exact program text first, then takes the next
// queued answer, and otherwise succeeds at once with no output.
class FakeProcessRunner final : public ProcessRunner {
public:
    using Handler = std::function<FakeRunAnswer(const FakeProcessCall &)>;

    explicit FakeProcessRunner(Clock &clock)
        : m_clock(clock)
    {
    }

    void queueAnswer(FakeRunAnswer answer) { m_answers.push_back(std::move(answer)); }
    void onProgram(const QString &program, Handler handler) { m_handlers.insert(program, std::move(handler)); }
    // start() of `program` fails with `reason`.
    void failStart(const QString &program, const QString &reason) { m_startFailures.insert(program, reason); }

    QCoro::Task<ProcessResult> run(QString program, QStringList arguments, Millis limit) override;
    std::unique_ptr<ChildProcess> start(const QString &program, const QStringList &arguments,
        const QString &workingDirectory, const QProcessEnvironment &environment, QString *error = nullptr) override;

    // "program arg1 arg2 ..." per call, for compact comparisons.
    QStringList commandLines() const;

    QList<FakeProcessCall> calls;
    // Every child start() handed out, in order; null once the owner freed it.
    QList<QPointer<FakeChildProcess>> children;

private:
    FakeRunAnswer answerFor(const FakeProcessCall &call);

    Clock &m_clock;
    std::deque<FakeRunAnswer> m_answers;
    QHash<QString, Handler> m_handlers;
    QHash<QString, QString> m_startFailures;
};

} // namespace corvane
