/*
 * Merges both ways a process can end into one signal.
 */
#include "platform/process_end.h"

namespace corvane {

ProcessEnd::ProcessEnd(QProcess *process)
    : QObject(process)
{
    connect(process, &QProcess::finished, this, &ProcessEnd::end);
    connect(process, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        if (error != QProcess::FailedToStart)
            return;
        // Set before end(), so receivers of ended() already see it.
        m_failedToStart = true;
        end();
    });
}

void ProcessEnd::end()
{
    if (m_ended)
        return;
    // Set before emitting, so a nested call returns early.
    m_ended = true;
    Q_EMIT ended();
}

} // namespace corvane
