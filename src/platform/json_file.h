#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>

namespace corvane {

enum class FileAccess {
    usual, // the user's umask decides
    ownerOnly, // read and write for the owner alone (0600), set before any byte is written
};

// One JSON object kept in one file, as the stores built on it need it: a
// write replaces the whole file atomically (temporary file beside it,
// flushed to disk, renamed over), so a reader sees the old or the new
// content, never a part; a file that cannot be used is never overwritten
// but kept aside for the user.
class JsonObjectFile {
public:
    // `what` names the content in log lines ("settings", "secrets").
    JsonObjectFile(QString path, FileAccess access, QString what);

    const QString &path() const { return m_path; }

    // The file's object; an empty one when the file does not exist. Empty
    // with `problem` set when it cannot be read or holds no JSON object.
    std::optional<QJsonObject> read(QString *problem) const;
    // Moves an unusable file to "<name>.broken-<UTC time>" beside it and
    // logs why (`problem`, as read() words it). When it cannot be moved,
    // every later write fails so that it is not destroyed. Answers the
    // logged sentence.
    QString setAside(const QString &problem);
    // Replaces the file with `object`, keys sorted, creating missing
    // folders. On failure the old file is untouched and a warning logged.
    bool write(const QJsonObject &object) const;

private:
    QString m_path;
    FileAccess m_access;
    QString m_what;
    bool m_writable = true;
};

} // namespace corvane
