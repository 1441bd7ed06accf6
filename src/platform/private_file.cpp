#include "platform/private_file.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>

#include <filesystem>
#include <system_error>

namespace corvane {

namespace {

constexpr auto ownerOnlyFolder = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
constexpr auto ownerOnlyFile = QFile::ReadOwner | QFile::WriteOwner;

std::filesystem::path nativePath(const QString &path)
{
    return std::filesystem::path(QDir::toNativeSeparators(path).toStdU16String());
}

bool ensureFolder(const QString &folder)
{
    if (QFileInfo(folder).isDir())
        return true;
    // Created with its final permissions: never open to others, not even
    // for a moment. Someone racing us to it is only ever ourselves.
    return QDir().mkpath(QFileInfo(folder).absolutePath())
        && (QDir().mkdir(folder, ownerOnlyFolder) || QFileInfo(folder).isDir());
}

} // namespace

QString writePrivateFile(const QString &folder, const QString &fileName, const QByteArray &bytes)
{
    if (!ensureFolder(folder))
        return QStringLiteral("cannot create the folder %1").arg(folder);
    // A fresh name opened exclusively: nothing planted in advance can be
    // opened in its place.
    QTemporaryFile fresh(QDir(folder).filePath(fileName + QStringLiteral(".XXXXXX")));
    if (!fresh.open())
        return fresh.errorString();
    if (!fresh.setPermissions(ownerOnlyFile))
        return QStringLiteral("cannot restrict the permissions: %1").arg(fresh.errorString());
    if (fresh.write(bytes) != bytes.size() || !fresh.flush())
        return QStringLiteral("the disk took only part of the file: %1").arg(fresh.errorString());
    fresh.close();
    // Renaming replaces a link at the target itself, never what it points at.
    std::error_code error;
    std::filesystem::rename(nativePath(fresh.fileName()), nativePath(QDir(folder).filePath(fileName)), error);
    if (error)
        return QString::fromStdString(error.message());
    fresh.setAutoRemove(false);
    return {};
}

} // namespace corvane
