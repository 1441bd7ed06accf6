#include "platform/paths.h"

#include "platform/platform_log.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>

namespace corvane {

Paths Paths::fromSystem()
{
    Paths paths;
    paths.executableDir = QCoreApplication::applicationDirPath();
    paths.tempDir = QDir::tempPath();
    // The shared temporary folder is readable by every user and open to
    // links planted by any of them.
    const auto runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    paths.runtimeDir = !runtime.isEmpty() ? runtime
                                          : QDir(QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation))
                                                .filePath(QStringLiteral("corvane"));
    // The same rule on every system. Linux has no such variable, so there the
    // default names no real folder; callers that need one inject their own.
    const auto programData = qEnvironmentVariable("ProgramData");
    paths.programData = programData.isEmpty() ? QStringLiteral("C:\\ProgramData") : programData;
    paths.appDataDir = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    if (!QDir().mkpath(paths.appDataDir))
        qCWarning(lcPlatform).noquote() << "cannot create the application data folder" << paths.appDataDir;
    return paths;
}

} // namespace corvane
