#pragma once

#include "platform/process_runner.h"

#include <memory>
#include <set>

class QProcess;

namespace corvane {

class Completion;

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

    ~QtProcessRunner() override;

    // Runs asked for until release(), or until `limit` has passed, wait
    // before starting their program. At launch the programs of the clean-up
    // wait for the first frame, so they do not compete with it for the
    // processor.
    void hold(Millis limit);
    void release();

    // For the end of the process, so no caller stays suspended on a run:
    // running programs are killed and answer as such, held runs and runs
    // asked for from now on answer at once as not started.
    void shutdown();
    // No run is in progress.
    bool idle() const { return m_runs == 0; }

private:
    Clock &m_clock;
    std::shared_ptr<Completion> m_held;
    Clock::TimerId m_holdLimit = 0;
    bool m_shutDown = false;
    int m_runs = 0;
    std::set<QProcess *> m_running;
};

} // namespace corvane
