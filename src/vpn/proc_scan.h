#pragma once

#include <QList>
#include <QString>

namespace corvane {

// Reads a Linux process table mounted at `procRoot` ("/proc" on a real
// system, a folder of the same shape in tests).
class ProcScan {
public:
    explicit ProcScan(QString procRoot)
        : m_root(std::move(procRoot))
    {
    }

    // Processes with `argument` among their command-line arguments, exactly.
    QList<qint64> withArgument(const QString &argument) const;
    // True when the process no longer exists or is only a zombie waiting to
    // be reaped (it holds no ports or files any more).
    bool isGone(qint64 pid) const;

private:
    QString m_root;
};

} // namespace corvane
