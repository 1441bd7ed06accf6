/*
 * Plays scripted processes for tests. run() records the call, picks an answer through answerFor()
 * and turns it into a result on the virtual clock, while start() hands out a child that belongs to
 * the caller and does nothing until the test drives it.
 */
#include "fake_process_runner.h"

namespace corvane {

void FakeChildProcess::kill()
{
    ++killCalls;
    if (m_exited)
        return;
    // Queued, so the child still counts as running when kill() returns. If the test calls exit()
    // before the event is delivered, that exit wins and this one does nothing.
    QMetaObject::invokeMethod(
        this, [this] { exit(-1, true); }, Qt::QueuedConnection);
}

void FakeChildProcess::exit(int exitCode, bool crashed)
{
    if (m_exited)
        return;
    // Set before the signal, so a slot sees isRunning() false and a nested exit() cannot emit
    // twice.
    m_exited = true;
    Q_EMIT exited(exitCode, crashed);
}

FakeRunAnswer FakeProcessRunner::answerFor(const FakeProcessCall &call)
{
    if (const auto handler = m_handlers.constFind(call.program); handler != m_handlers.constEnd())
        return (*handler)(call);
    if (m_answers.empty())
        return {};
    auto answer = std::move(m_answers.front());
    m_answers.pop_front();
    return answer;
}

QCoro::Task<ProcessResult> FakeProcessRunner::run(QString program, QStringList arguments, Millis limit)
{
    FakeProcessCall call;
    call.program = program;
    call.arguments = arguments;
    call.limit = limit;
    calls << call;
    const auto answer = answerFor(call);

    ProcessResult result;
    // No virtual time passes for a program that could not start, whatever its delay.
    if (answer.couldNotStart)
        co_return result;
    // With a delay of 5 s and a limit of 3 s the run sleeps 3 s and reports finished false,
    // crashed true and exit code -1.
    const bool killed = answer.delay >= limit;
    if (const auto took = std::min(answer.delay, limit); took > Millis { 0 })
        co_await m_clock.sleep(took);
    result.started = true;
    result.finished = !killed;
    result.crashed = killed || answer.crashed;
    result.exitCode = result.crashed ? -1 : answer.exitCode;
    result.standardOutput = answer.standardOutput;
    result.standardError = answer.standardError;
    co_return result;
}

std::unique_ptr<ChildProcess> FakeProcessRunner::start(const QString &program, const QStringList &arguments,
    const QString &workingDirectory, const QProcessEnvironment &environment, QString *error)
{
    FakeProcessCall call;
    call.kind = FakeProcessCall::Kind::start;
    call.program = program;
    call.arguments = arguments;
    call.workingDirectory = workingDirectory;
    call.environment = environment;
    calls << call;
    if (const auto failure = m_startFailures.constFind(program); failure != m_startFailures.constEnd()) {
        if (error)
            *error = *failure;
        return nullptr;
    }
    auto child = std::make_unique<FakeChildProcess>(4000 + children.size());
    children << child.get();
    return child;
}

QStringList FakeProcessRunner::commandLines() const
{
    QStringList lines;
    for (const auto &call : calls)
        lines << (QStringList { call.program } + call.arguments).join(QLatin1Char(' '));
    return lines;
}

} // namespace corvane
