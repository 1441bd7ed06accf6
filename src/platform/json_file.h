#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>

namespace corvane {

// Whole-file JSON objects that survive a crash mid-write, shared by the
// stores that keep their state in one file.

// Reads the JSON object in `path`; a missing file is an empty object. Empty
// with `problem` set when the file cannot be read or holds no JSON object.
std::optional<QJsonObject> readJsonObjectFile(const QString &path, QString *problem);

struct BrokenFile {
    // What was wrong and where the file went, for the log.
    QString message;
    bool movedAside = false;
};

// Moves a file we cannot use to "<name>.broken-<UTC time>" beside it, so
// that the next write does not destroy what the user had; `reason` says
// what is wrong with it ("is not valid JSON ...").
BrokenFile setBrokenFileAside(const QString &path, const QString &reason);

enum class FileAccess {
    usual, // the user's umask decides
    ownerOnly, // read and write for the owner alone (0600), before any byte is written
};

// Replaces `path` with `object`, keys sorted: the content goes to a
// temporary file beside it, is flushed to disk and renamed over the old
// file, so a reader sees either the old or the new content, never a part.
// Missing parent folders are created. On failure the old file is untouched
// and `error` says why.
bool writeJsonObjectFile(const QString &path, const QJsonObject &object, FileAccess access, QString *error);

} // namespace corvane
