#include "platform/qt_process_runner.h"

#include "platform/process_end.h"
#include "platform/qt_child_process.h"

#include <QCoro/QCoroSignal>
#include <QPointer>

namespace corvane {

QtProcessRunner::QtProcessRunner(Clock &clock)
    : m_clock(clock)
{
}

QCoro::Task<ProcessResult> QtProcessRunner::run(QString program, QStringList arguments, Millis limit)
{
    Clock &clock = m_clock;
    const std::unique_ptr<QProcess, void (*)(QProcess *)> process(new QProcess, [](QProcess *p) {
        // Queued signals of the process may still be on their way.
        p->deleteLater();
    });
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
    if (!end->hasEnded())
        co_await qCoro(end, &ProcessEnd::ended);
    clock.unschedule(limitTimer);

    ProcessResult result;
    if (end->failedToStart())
        co_return result;
    result.started = true;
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
