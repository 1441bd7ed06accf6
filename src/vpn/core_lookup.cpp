#include "vpn/core_lookup.h"

#include <QDir>
#include <QFileInfo>

namespace corvane {

namespace {

const QString v2rayName = QStringLiteral("v2ray");

std::optional<QString> executableIn(const QString &dir, const QString &name)
{
    if (dir.isEmpty())
        return std::nullopt;
    const QFileInfo file(QDir(dir).filePath(name));
    if (!file.isFile() || !file.isExecutable())
        return std::nullopt;
    return file.absoluteFilePath();
}

bool holdsGeodata(const QString &dir)
{
    return !dir.isEmpty() && QFileInfo(QDir(dir).filePath(QStringLiteral("geoip.dat"))).isFile()
        && QFileInfo(QDir(dir).filePath(QStringLiteral("geosite.dat"))).isFile();
}

// A core from the search path takes its data from one of our folders when
// a person put it there (an Xray release unpacked beside no binary, say);
// otherwise it keeps to its own default places.
QString dataDirForSearchedCore(const CorePlaces &places)
{
    for (const auto &dir : { places.bundledDir, places.packageDir }) {
        if (holdsGeodata(dir))
            return dir;
    }
    return {};
}

} // namespace

QStringList CoreProgram::arguments(const QString &configPath) const
{
    // v2ray has no "run" command: given one, it ignores -c and waits for a
    // configuration on its input.
    if (kind == CoreKind::v2ray)
        return { QStringLiteral("-config"), configPath };
    return { QStringLiteral("run"), QStringLiteral("-c"), configPath };
}

QProcessEnvironment CoreProgram::environment(QProcessEnvironment base) const
{
    if (!dataDir.isEmpty())
        base.insert(kind == CoreKind::v2ray ? QStringLiteral("V2RAY_LOCATION_ASSET")
                                            : QStringLiteral("XRAY_LOCATION_ASSET"),
            dataDir);
    return base;
}

QString CoreProgram::workingDirectory() const
{
    return dataDir.isEmpty() ? QFileInfo(executable).absolutePath() : dataDir;
}

CorePlaces CorePlaces::forSystem(const QString &executableDir, const QString &onlyDir)
{
    CorePlaces places;
    if (!onlyDir.isEmpty()) {
        places.bundledDir = onlyDir;
        return places;
    }
    places.bundledDir = QDir(executableDir).filePath(QStringLiteral("xray"));
    // On Windows the setup program puts the core beside the executable, and
    // a core of unknown make on the search path is not picked up silently.
#ifndef Q_OS_WIN
    // The package installs the executable in <prefix>/bin and keeps its own
    // files in <prefix>/lib/corvane, wherever the prefix is.
    places.packageDir = QDir::cleanPath(executableDir + QStringLiteral("/../lib/corvane/xray"));
    places.searchPath = qEnvironmentVariable("PATH").split(QDir::listSeparator(), Qt::SkipEmptyParts);
#endif
    return places;
}

std::optional<CoreProgram> findCore(const CorePlaces &places, const QString &xrayName)
{
    for (const auto &dir : { places.bundledDir, places.packageDir }) {
        if (const auto executable = executableIn(dir, xrayName))
            return CoreProgram { CoreKind::xray, *executable, dir };
    }
    const auto searched = [&places](const QString &name) -> std::optional<QString> {
        for (const auto &dir : places.searchPath) {
            // A relative entry ("." or an empty one) would run whatever core
            // lies in the folder the client happened to be started from.
            if (QDir::isRelativePath(dir))
                continue;
            if (const auto executable = executableIn(dir, name))
                return executable;
        }
        return std::nullopt;
    };
    if (const auto xray = searched(xrayName))
        return CoreProgram { CoreKind::xray, *xray, dataDirForSearchedCore(places) };
    if (const auto v2ray = searched(v2rayName))
        return CoreProgram { CoreKind::v2ray, *v2ray, dataDirForSearchedCore(places) };
    return std::nullopt;
}

} // namespace corvane
