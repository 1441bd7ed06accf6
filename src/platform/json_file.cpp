/*
 * Stores one JSON object in one file. read() answers the object or a problem; the caller hands
 * that problem to setAside(), which renames the bad file and records whether the path is free.
 * write() goes through a temporary file, and refuses while an unusable file still occupies the
 * path.
 */
#include "platform/json_file.h"

#include "platform/platform_log.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QSaveFile>

namespace corvane {

namespace {

bool writeAtomically(const QString &path, const QByteArray &bytes, FileAccess access, QString *error)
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
    // Returning without commit() discards the temporary file when `file` is destroyed, so the
    // previous content at `path` stays whole.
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

} // namespace

JsonObjectFile::JsonObjectFile(QString path, FileAccess access, QString what)
    : m_path(std::move(path))
    , m_access(access)
    , m_what(std::move(what))
{
}

// `problem` is set only together with an empty answer, and as a phrase without a subject, because
// setAside() puts m_what and the path before it.
std::optional<QJsonObject> JsonObjectFile::read(QString *problem) const
{
    QFile file(m_path);
    // A file that does not exist yet, as on a first start, counts as an empty object and not as a
    // problem.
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

QString JsonObjectFile::setAside(const QString &problem)
{
    const auto stamp = QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    const auto base = QStringLiteral("%1.broken-%2").arg(m_path, stamp);
    auto target = base;
    // The stamp counts whole seconds, so a second bad file within the same second gets "-2" and
    // the next "-3", and no earlier copy is in the way.
    for (int n = 2; QFileInfo::exists(target); ++n)
        target = QStringLiteral("%1-%2").arg(base).arg(n);
    // write() depends on this result: while the bad file could not be moved, a save would replace
    // the only copy of it.
    m_writable = QFile::rename(m_path, target);
    const auto message = m_writable
        ? QStringLiteral("%1 start empty: %2 %3; it was kept as %4").arg(m_what, m_path, problem, target)
        : QStringLiteral("%1 start empty: %2 %3 and could not be moved aside").arg(m_what, m_path, problem);
    qCWarning(lcPlatform).noquote() << message;
    return message;
}

bool JsonObjectFile::write(const QJsonObject &object) const
{
    // This text is logged when m_writable is false, since && then skips writeAtomically();
    // otherwise each failure in there puts its own reason here.
    QString error = QStringLiteral("the unusable file is still in the way");
    if (m_writable && writeAtomically(m_path, QJsonDocument(object).toJson(QJsonDocument::Indented), m_access, &error))
        return true;
    qCWarning(lcPlatform).noquote() << m_what << "not saved to" << m_path << "-" << error;
    return false;
}

} // namespace corvane
