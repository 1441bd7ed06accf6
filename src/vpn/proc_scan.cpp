#include "vpn/proc_scan.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace corvane {

QList<qint64> ProcScan::pids() const
{
    QList<qint64> found;
    const auto entries = QDir(m_root).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const auto &entry : entries) {
        bool numeric = false;
        const qint64 pid = entry.toLongLong(&numeric);
        if (numeric)
            found << pid;
    }
    return found;
}

QList<qint64> ProcScan::withArgument(const QString &argument) const
{
    QList<qint64> found;
    const QByteArray wanted = argument.toUtf8();
    for (const qint64 pid : pids()) {
        QFile cmdline(QDir(m_root).filePath(QString::number(pid) + QStringLiteral("/cmdline")));
        if (!cmdline.open(QIODevice::ReadOnly))
            continue; // gone meanwhile, or not ours to read
        if (cmdline.readAll().split('\0').contains(wanted))
            found << pid;
    }
    return found;
}

QString ProcScan::executablePath(qint64 pid) const
{
    QString executable = QFile::symLinkTarget(QDir(m_root).filePath(QString::number(pid) + QStringLiteral("/exe")));
    // A binary replaced while it runs is still the one running.
    const QLatin1String deleted(" (deleted)");
    if (executable.endsWith(deleted))
        executable.chop(deleted.size());
    return executable;
}

QString ProcScan::programName(qint64 pid) const
{
    const QString executable = executablePath(pid);
    if (!executable.isEmpty())
        return QFileInfo(executable).fileName();
    const QDir process(QDir(m_root).filePath(QString::number(pid)));
    QFile stat(process.filePath(QStringLiteral("stat")));
    if (!stat.open(QIODevice::ReadOnly))
        return {};
    // "pid (name) state ...": the name may itself hold parentheses.
    const QByteArray text = stat.readAll();
    const qsizetype open = text.indexOf('(');
    const qsizetype close = text.lastIndexOf(')');
    return open >= 0 && close > open ? QString::fromUtf8(text.mid(open + 1, close - open - 1)) : QString();
}

bool ProcScan::isGone(qint64 pid) const
{
    QFile stat(QDir(m_root).filePath(QString::number(pid) + QStringLiteral("/stat")));
    if (!stat.open(QIODevice::ReadOnly))
        return true;
    // "pid (name) state ...": the name may hold spaces and parentheses, so
    // the state follows the last ')'.
    const QByteArray text = stat.readAll();
    const qsizetype close = text.lastIndexOf(')');
    return close >= 0 && text.mid(close + 1).trimmed().startsWith('Z');
}

} // namespace corvane
