#pragma once

#include <QByteArray>
#include <QString>

namespace corvane::test {

// Writes `bytes` as the whole of `path`; answers empty, or why not.
QString writeLabFile(const QString &path, const QByteArray &bytes);

} // namespace corvane::test
