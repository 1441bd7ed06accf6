#include "platform/json_file.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QSaveFile>

namespace corvane {

std::optional<QJsonObject> readJsonObjectFile(const QString &path, QString *problem)
{
    QFile file(path);
    if (!file.exists())
        return QJsonObject();
    if (!file.open(QIODevice::ReadOnly)) {
        *problem = QStringLiteral("cannot be read (%1)").arg(file.errorString());
        return std::nullopt;
    }
    QJsonParseError parseError;
    const auto document = QJsonDocument::fromJson(file.readAll(), &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        *problem = QStringLiteral("is not valid JSON (%1 at offset %2)")
                       .arg(parseError.errorString())
                       .arg(parseError.offset);
        return std::nullopt;
    }
    if (!document.isObject()) {
        *problem = QStringLiteral("holds no JSON object");
        return std::nullopt;
    }
    return document.object();
}

BrokenFile setBrokenFileAside(const QString &path, const QString &reason)
{
    const auto stamp = QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    const auto base = QStringLiteral("%1.broken-%2").arg(path, stamp);
    auto target = base;
    for (int n = 2; QFileInfo::exists(target); ++n)
        target = QStringLiteral("%1-%2").arg(base).arg(n);
    if (!QFile::rename(path, target))
        return { QStringLiteral("%1 %2 and could not be moved aside").arg(path, reason), false };
    return { QStringLiteral("%1 %2; it was kept as %3").arg(path, reason, target), true };
}

bool writeJsonObjectFile(const QString &path, const QJsonObject &object, FileAccess access, QString *error)
{
    const auto folder = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(folder)) {
        *error = QStringLiteral("cannot create the folder %1").arg(folder);
        return false;
    }
    QSaveFile file(path);
    // Unbuffered, because a buffered QSaveFile loses a short write (full
    // disk, file size limit) and commits the truncated file as a success.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        *error = file.errorString();
        return false;
    }
    // The temporary file starts with the umask's permissions; narrow them
    // before the content exists, not after.
    if (access == FileAccess::ownerOnly && !file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
        *error = QStringLiteral("cannot restrict the permissions: %1").arg(file.errorString());
        file.cancelWriting();
        return false;
    }
    const auto bytes = QJsonDocument(object).toJson(QJsonDocument::Indented);
    if (file.write(bytes) != bytes.size()) {
        *error = QStringLiteral("the disk took only part of the file");
        return false;
    }
    if (!file.commit()) {
        *error = file.errorString();
        return false;
    }
    return true;
}

} // namespace corvane
