/*
 * Writes through QSaveFile, so `path` takes on the complete new content at commit or keeps what it
 * had.
 */
#include "core_lab/lab_file.h"

#include <QSaveFile>

namespace corvane::test {

QString writeLabFile(const QString &path, const QByteArray &bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        return QStringLiteral("cannot write %1: %2").arg(path, file.errorString());
    return {};
}

} // namespace corvane::test
