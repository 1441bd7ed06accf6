#pragma once

#include "platform/clock.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QObject>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <memory>

namespace corvane {

// Outcome of a program run to completion.
struct ProcessResult {
    // False when the program could not be started at all (missing, not
    // executable); the other fields are then empty.
    bool started = false;
    // False when the run was killed at its time limit.
    bool finished = false;
    int exitCode = -1;
    bool crashed = false;
    QByteArray standardOutput;
    QByteArray standardError;
};

// A long-running child. Lines arrive without their line ending, in order,
// on the UI thread; `exited` is emitted exactly once, also after kill().
// An owner that may end it from inside one of its signals disconnects it
// and frees it with deleteLater(): the child, and the QProcess under it,
// are still emitting then.
class ChildProcess : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    virtual qint64 pid() const = 0;
    virtual bool isRunning() const = 0;
    // Ends the child at once (SIGKILL / TerminateProcess). Safe when it is gone.
    virtual void kill() = 0;

Q_SIGNALS:
    void standardOutputLine(const QString &line);
    void standardErrorLine(const QString &line);
    // Emitted once. `crashed` is true when it died by a signal or was killed.
    void exited(int exitCode, bool crashed);
};

// Runs programs with argument lists, never through a shell.
class ProcessRunner {
public:
    virtual ~ProcessRunner() = default;

    // Runs `program` to completion, killing it when `limit` passes.
    virtual QCoro::Task<ProcessResult> run(QString program, QStringList arguments, Millis limit) = 0;
    // Starts a long-running child in `workingDirectory` with exactly
    // `environment`. Empty when it could not be started; the reason is in
    // `error` when given.
    virtual std::unique_ptr<ChildProcess> start(const QString &program, const QStringList &arguments,
        const QString &workingDirectory, const QProcessEnvironment &environment, QString *error = nullptr)
        = 0;
};

} // namespace corvane
