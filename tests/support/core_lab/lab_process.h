#pragma once

#include "platform/qt_child_process.h"

#include <QProcessEnvironment>
#include <QStringList>

#include <memory>

namespace corvane::test {

// A process the lab started (a core, a server), known by its PID. Its
// output is kept line by line (standard output and error interleaved as
// they arrive). Destroying it kills and reaps exactly that PID, so a test
// that fails half-way leaves nothing running.
class LabProcess : public QObject {
public:
    // Empty with `error` set when the program cannot be started.
    static std::unique_ptr<LabProcess> start(const QString &program, const QStringList &arguments,
        const QString &workingDirectory, const QProcessEnvironment &environment, QString *error);

    qint64 pid() const { return m_child->pid(); }
    bool isRunning() const { return m_child->isRunning(); }
    // True once 127.0.0.1:`port` accepts a connection; false when the
    // process ends first or `limitMs` passes.
    bool waitForPort(quint16 port, int limitMs);
    // True once a line containing `text` has arrived within `limitMs`.
    bool waitForLine(const QString &text, int limitMs);
    const QStringList &lines() const { return m_lines; }
    // The last lines for a failure message.
    QString tail(qsizetype count = 8) const;

private:
    explicit LabProcess(std::unique_ptr<QtChildProcess> child);

    std::unique_ptr<QtChildProcess> m_child;
    QStringList m_lines;
};

// A TCP port on 127.0.0.1 that nothing listens on right now. Inside the
// lab's own network namespace no one else can take it in between.
quint16 freeLoopbackPort();

} // namespace corvane::test
