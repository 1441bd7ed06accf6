#pragma once

#include <QObject>
#include <QProcess>

namespace corvane {

// One signal for "this process is over", whichever way it ended: QProcess
// emits finished() after a run but only errorOccurred() when the program
// could not be started at all. Lives as a child of the process it watches.
class ProcessEnd : public QObject {
    Q_OBJECT
public:
    explicit ProcessEnd(QProcess *process);

    bool hasEnded() const { return m_ended; }
    bool failedToStart() const { return m_failedToStart; }

Q_SIGNALS:
    // Emitted once.
    void ended();

private:
    void end();

    bool m_ended = false;
    bool m_failedToStart = false;
};

} // namespace corvane
