#include "platform/qt_child_process.h"

namespace corvane {

namespace {

// Starting means fork and exec, or CreateProcess: milliseconds. The cap
// only matters for a system too loaded to start anything.
constexpr int startLimitMs = 5000;

} // namespace

std::unique_ptr<QtChildProcess> QtChildProcess::start(const QString &program, const QStringList &arguments,
    const QString &workingDirectory, const QProcessEnvironment &environment, QString *error)
{
    std::unique_ptr<QtChildProcess> child(new QtChildProcess);
    auto &process = child->m_process;
    process.setProgram(program);
    process.setArguments(arguments);
    process.setWorkingDirectory(workingDirectory);
    process.setProcessEnvironment(environment);
    process.setStandardInputFile(QProcess::nullDevice());
    process.start(QIODevice::ReadOnly);
    // The caller needs the answer now, so wait for the start itself; this
    // blocks on the start-up report of the child, not on an event loop.
    if (!process.waitForStarted(startLimitMs)) {
        if (error)
            *error = process.errorString();
        process.kill();
        process.waitForFinished(startLimitMs);
        return nullptr;
    }
    // Output and the end only arrive from the event loop, so nothing is
    // missed by connecting after the start.
    auto *self = child.get();
    connect(&process, &QProcess::readyReadStandardOutput, self, &QtChildProcess::readOutput);
    connect(&process, &QProcess::readyReadStandardError, self, &QtChildProcess::readErrors);
    connect(&process, &QProcess::finished, self, &QtChildProcess::finish);
    return child;
}

QtChildProcess::~QtChildProcess()
{
    m_process.disconnect(this);
    if (m_process.state() != QProcess::NotRunning) {
        m_process.kill();
        m_process.waitForFinished(startLimitMs);
    }
}

qint64 QtChildProcess::pid() const
{
    return m_process.processId();
}

bool QtChildProcess::isRunning() const
{
    return !m_exited && m_process.state() != QProcess::NotRunning;
}

void QtChildProcess::kill()
{
    if (!isRunning())
        return;
    m_killed = true;
    m_process.kill();
}

void QtChildProcess::readOutput()
{
    for (const auto &line : m_output.feed(m_process.readAllStandardOutput()))
        Q_EMIT standardOutputLine(line);
}

void QtChildProcess::readErrors()
{
    for (const auto &line : m_errors.feed(m_process.readAllStandardError()))
        Q_EMIT standardErrorLine(line);
}

void QtChildProcess::finish(int exitCode, QProcess::ExitStatus status)
{
    if (m_exited)
        return;
    m_exited = true;
    readOutput();
    readErrors();
    for (const auto &line : m_output.finish())
        Q_EMIT standardOutputLine(line);
    for (const auto &line : m_errors.finish())
        Q_EMIT standardErrorLine(line);
    // On Windows a killed process reports a normal exit with a made-up code.
    const bool crashed = m_killed || status == QProcess::CrashExit;
    Q_EMIT exited(crashed ? -1 : exitCode, crashed);
}

} // namespace corvane
