#pragma once

#include <QByteArray>
#include <QString>

namespace corvane {

// Writes `bytes` as `fileName` in `folder` so that only the user can read
// them. A missing folder is created for the owner alone (0700). The bytes go
// to a fresh file of their own, created exclusively and owner-only (0600),
// which then replaces `fileName` in one step: a reader sees the old or the
// new content, and whatever stood at that name, a planted link included, is
// replaced rather than followed. Answers empty, or why it could not.
QString writePrivateFile(const QString &folder, const QString &fileName, const QByteArray &bytes);

} // namespace corvane
