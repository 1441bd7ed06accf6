#pragma once

#include "platform/process_runner.h"

namespace corvane {

// Runs programs through QProcess with argument lists, never through a
// shell. Time limits come from the injected clock, which must outlive
// every run.
class QtProcessRunner final : public ProcessRunner {
public:
    explicit QtProcessRunner(Clock &clock);

    // Standard input is empty. A program that cannot be started answers at
    // once with started == false. Killed at the limit: finished == false,
    // crashed == true, exitCode -1, with the output collected until then.
    QCoro::Task<ProcessResult> run(QString program, QStringList arguments, Millis limit) override;
    // Waits (without an event loop) until the program has been executed or
    // has failed to start, which takes a few milliseconds. Output is decoded
    // as UTF-8; "\r\n" and "\n" end lines, and an unterminated last line is
    // delivered before `exited`.
    std::unique_ptr<ChildProcess> start(const QString &program, const QStringList &arguments,
        const QString &workingDirectory, const QProcessEnvironment &environment, QString *error = nullptr) override;

private:
    Clock &m_clock;
};

} // namespace corvane
