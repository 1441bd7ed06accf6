/*
 * Follows a child process for a test: its output is collected as lines, and the test can wait for
 * a port or for a piece of text. Both output signals append to one list, which waitForLine and
 * tail read. That list grows only while events are processed, so the waits run the event loop
 * instead of sleeping.
 */
#include "core_lab/lab_process.h"

#include <QDeadlineTimer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

namespace corvane::test {

namespace {

// A refused loopback connection fails at once; this bounds a stalled one.
constexpr int connectAttemptMs = 300;
constexpr int retryPauseMs = 20;

} // namespace

std::unique_ptr<LabProcess> LabProcess::start(const QString &program, const QStringList &arguments,
    const QString &workingDirectory, const QProcessEnvironment &environment, QString *error)
{
    auto child = QtChildProcess::start(program, arguments, workingDirectory, environment, error);
    if (!child)
        return nullptr;
    // The constructor is private, which std::make_unique could not call.
    return std::unique_ptr<LabProcess>(new LabProcess(std::move(child)));
}

LabProcess::LabProcess(std::unique_ptr<QtChildProcess> child)
    : m_child(std::move(child))
{
    const auto keep = [this](const QString &line) { m_lines.append(line); };
    connect(m_child.get(), &ChildProcess::standardOutputLine, this, keep);
    connect(m_child.get(), &ChildProcess::standardErrorLine, this, keep);
}

bool LabProcess::waitForPort(quint16 port, int limitMs)
{
    const QDeadlineTimer deadline(limitMs);
    while (isRunning() && !deadline.hasExpired()) {
        QTcpSocket socket;
        socket.connectToHost(QHostAddress::LocalHost, port);
        // With 5000 ms left an attempt gets 300 ms, with 120 ms left it gets 120, and never less
        // than 1.
        const int attemptMs = int(qMin<qint64>(connectAttemptMs, qMax<qint64>(1, deadline.remainingTime())));
        if (socket.waitForConnected(attemptMs))
            return true;
        // Lets the output and the exit of the process arrive meanwhile.
        QTest::qWait(retryPauseMs);
    }
    return false;
}

bool LabProcess::waitForLine(const QString &text, int limitMs)
{
    return QTest::qWaitFor(
        [&] {
            // The search starts at the first line kept, so text that arrived before the call
            // counts too.
            return std::any_of(
                m_lines.cbegin(), m_lines.cend(), [&](const QString &line) { return line.contains(text); });
        },
        limitMs);
}

QString LabProcess::tail(qsizetype count) const
{
    // With 3 lines and a count of 8 the start would be -5; it is raised to 0 and all lines are
    // returned.
    return m_lines.mid(qMax<qsizetype>(0, m_lines.size() - count)).join(u'\n');
}

quint16 freeLoopbackPort()
{
    // Port 0 lets the system choose. The listener closes on return, which frees the number for the
    // process about to use it.
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost, 0))
        return 0;
    return probe.serverPort();
}

} // namespace corvane::test
