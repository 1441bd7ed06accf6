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

    // Every process in the table, in no particular order.
    QList<qint64> pids() const;
    // Processes with `argument` among their command-line arguments, exactly.
    QList<qint64> withArgument(const QString &argument) const;
    // The full path of the program `pid` runs, from the target of its "exe"
    // link; empty when that cannot be read (a kernel thread, another user's
    // process, or one that is gone).
    QString executablePath(qint64 pid) const;
    // The file name of the program `pid` runs: from the target of its "exe"
    // link, which names the file really executed whatever the process calls
    // itself; when that link cannot be read (another user's process), the
    // name the kernel keeps in "stat". Empty when the process is gone.
    QString programName(qint64 pid) const;
    // True when the process no longer exists or is only a zombie waiting to
    // be reaped (it holds no ports or files any more).
    bool isGone(qint64 pid) const;

private:
    QString m_root;
};

} // namespace corvane
