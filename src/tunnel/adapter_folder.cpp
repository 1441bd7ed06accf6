/*
 * Writes the files through which the client steers the adapter service. The public writers only
 * choose a name and content; write() does the rest, creating the folder and replacing the file in
 * one step.
 */
#include "tunnel/adapter_folder.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSaveFile>

namespace corvane {

namespace {

// Two names give ["a.exe","b.exe"]; an empty list gives [], so the file still holds valid JSON.
QByteArray compactJsonList(const QStringList &texts)
{
    return QJsonDocument(QJsonArray::fromStringList(texts)).toJson(QJsonDocument::Compact);
}

} // namespace

QString userDir(const Paths &paths)
{
    const QChar separator = QDir::separator();
    return paths.programData + separator + QStringLiteral("Corvane") + separator + QStringLiteral("user");
}

AdapterFolder::AdapterFolder(QString dir)
    : m_dir(std::move(dir))
{
}

void AdapterFolder::writeApps(const QStringList &programs) const
{
    write(QStringLiteral("apps.json"), compactJsonList(programs));
}

void AdapterFolder::writeServers(const QStringList &addresses) const
{
    write(QStringLiteral("servers.json"), compactJsonList(addresses));
}

void AdapterFolder::writeRun() const
{
    write(QStringLiteral("run"), QByteArrayLiteral("1"));
}

void AdapterFolder::writeStop() const
{
    write(QStringLiteral("stop"), QByteArrayLiteral("1"));
}

void AdapterFolder::write(const QString &name, const QByteArray &content) const
{
    // Throws on every call, so no step after a failed one runs.
    const auto fail = [&](const QString &why) {
        throw AdapterFolderError(QStringLiteral("cannot write %1 in %2: %3").arg(name, m_dir, why).toStdString());
    };
    if (!QDir().mkpath(m_dir))
        fail(QStringLiteral("the folder cannot be created"));
    // Content goes to a temporary file until commit() renames it. A throw before that discards it,
    // and a reader sees the old file or the new one, not half of one.
    QSaveFile file(QDir(m_dir).filePath(name));
    if (!file.open(QIODevice::WriteOnly))
        fail(file.errorString());
    if (file.write(content) != content.size())
        fail(file.errorString());
    if (!file.commit())
        fail(file.errorString());
}

} // namespace corvane
