/*
 * Runs a program to its end as a coroutine under a time limit, and can hold runs back or stop them
 * together. While a hold is on, run() waits on the shared Completion, which release() finishes,
 * whether called directly, by the hold's timer or by shutdown(). Running processes are tracked in
 * a set so that shutdown() can kill them. The runner must outlive its runs, because their scope
 * guards write to its members.
 */
#include "platform/qt_process_runner.h"

#include "common/completion.h"
#include "platform/process_end.h"
#include "platform/qt_child_process.h"

#include <QCoro/QCoroSignal>
#include <QPointer>
#include <QScopeGuard>

#include <utility>

namespace corvane {

QtProcessRunner::QtProcessRunner(Clock &clock)
    : m_clock(clock)
{
}

QtProcessRunner::~QtProcessRunner()
{
    // The timer's callback captures this, so it must not outlive the runner.
    m_clock.unschedule(m_holdLimit);
}

void QtProcessRunner::hold(Millis limit)
{
    // A second hold() keeps the first one's limit.
    if (m_held)
        return;
    m_held = std::make_shared<Completion>();
    m_holdLimit = m_clock.schedule(limit, Millis { 0 }, [this] { release(); });
}

void QtProcessRunner::release()
{
    m_clock.unschedule(std::exchange(m_holdLimit, 0));
    // m_held is emptied before finish(), so code resumed by it already sees the hold as over.
    if (const auto held = std::exchange(m_held, nullptr))
        held->finish();
}

void QtProcessRunner::shutdown()
{
    // Set before release(), because held runs test it on waking and then answer as not started.
    m_shutDown = true;
    release();
    // Each kill resumes its run, which takes itself off the set.
    const auto running = m_running;
    for (QProcess *process : running) {
        process->kill();
        process->waitForFinished();
    }
}

QCoro::Task<ProcessResult> QtProcessRunner::run(QString program, QStringList arguments, Millis limit)
{
    // Counted before the wait below, so idle() is false for held runs too.
    ++m_runs;
    const auto ended = qScopeGuard([this] { --m_runs; });
    // This copy keeps the Completion alive after release() has cleared m_held.
    const auto held = m_held;
    if (held)
        co_await Completion::wait(held);
    if (m_shutDown)
        co_return ProcessResult {};
    Clock &clock = m_clock;
    const std::unique_ptr<QProcess, void (*)(QProcess *)> process(new QProcess, [](QProcess *p) {
        // Queued signals of the process may still be on their way.
        p->deleteLater();
    });
    m_running.insert(process.get());
    // Declared after the process, so it is destroyed first and the set drops the pointer before
    // the process is given up.
    const auto notRunning = qScopeGuard([this, p = process.get()] { m_running.erase(p); });
    auto *end = new ProcessEnd(process.get());
    process->setStandardInputFile(QProcess::nullDevice());
    process->start(program, arguments, QIODevice::ReadOnly);

    auto killedAtLimit = std::make_shared<bool>(false);
    const auto limitTimer
        = clock.schedule(limit, Millis { 0 }, [killedAtLimit, target = QPointer<QProcess>(process.get())] {
              if (target && target->state() != QProcess::NotRunning) {
                  *killedAtLimit = true;
                  target->kill();
              }
          });
    // Waiting for a signal that has already been sent would suspend for good, so an end reached
    // early is checked first.
    if (!end->hasEnded())
        co_await qCoro(end, &ProcessEnd::ended);
    clock.unschedule(limitTimer);

    ProcessResult result;
    if (end->failedToStart())
        co_return result;
    result.started = true;
    // Exit code 3 gives finished, not crashed, 3; a crash of its own gives finished, crashed, -1.
    result.finished = !*killedAtLimit;
    result.crashed = *killedAtLimit || process->exitStatus() == QProcess::CrashExit;
    result.exitCode = result.crashed ? -1 : process->exitCode();
    result.standardOutput = process->readAllStandardOutput();
    result.standardError = process->readAllStandardError();
    co_return result;
}

std::unique_ptr<ChildProcess> QtProcessRunner::start(const QString &program, const QStringList &arguments,
    const QString &workingDirectory, const QProcessEnvironment &environment, QString *error)
{
    return QtChildProcess::start(program, arguments, workingDirectory, environment, error);
}

} // namespace corvane
