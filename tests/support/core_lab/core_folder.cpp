/*
 * Prepares a folder from which the core can run and starts it there; the folder has to be laid out
 * before the start, since the executable is taken from it.
 */
#include "core_lab/core_folder.h"

#include "core_lab/lab_world.h"

#include <QDir>
#include <QFile>

namespace corvane::test {

QString xrayShimPath()
{
    return QDir::cleanPath(QStringLiteral(CORVANE_FIXTURES_DIR "/../../tools/xray-shim/xray"));
}

QString prepareCoreFolder(const QString &folder)
{
    const QString executable = QDir(folder).filePath(QStringLiteral("xray"));
    // QFile::copy does not overwrite, so a file left from an earlier run would make the copy fail.
    QFile::remove(executable);
    if (!QFile::copy(xrayShimPath(), executable))
        return QStringLiteral("cannot copy %1 to %2").arg(xrayShimPath(), executable);
    if (!QFile::setPermissions(
            executable, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup))
        return QStringLiteral("cannot make %1 executable").arg(executable);
    return lab::writeGeodata(folder);
}

QProcessEnvironment coreEnvironment(const QString &folder)
{
    // Starting from the full system environment keeps variables such as PATH for the child
    // process.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XRAY_LOCATION_ASSET"), folder);
    return environment;
}

std::unique_ptr<LabProcess> startCore(
    const QString &folder, const QString &configFile, const QProcessEnvironment &environment, QString *error)
{
    // The config path is passed on as given, so a relative one is resolved against the working
    // folder.
    return LabProcess::start(QDir(folder).filePath(QStringLiteral("xray")),
        { QStringLiteral("run"), QStringLiteral("-c"), configFile }, folder, environment, error);
}

} // namespace corvane::test
