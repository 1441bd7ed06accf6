#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <optional>

namespace corvane {

enum class CoreKind {
    xray,
    // Debian's v2ray: speaks the same configuration for the older server
    // kinds, lacks the newer ones and starts with other arguments.
    v2ray,
};

// A proxy core found on this machine and how to start it.
struct CoreProgram {
    CoreKind kind = CoreKind::xray;
    QString executable;
    // Where its geosite.dat and geoip.dat are; empty leaves the core to its
    // own default places.
    QString dataDir;

    QStringList arguments(const QString &configPath) const;
    // `base` plus the variable that tells this core where its data is.
    QProcessEnvironment environment(QProcessEnvironment base) const;
    QString workingDirectory() const;
};

// Where a core is looked for, in this order: Xray in the folder next to
// the executable, Xray in the package's own folder, Xray on the search
// path, and last Debian's v2ray on the search path.
struct CorePlaces {
    QString bundledDir;
    QString packageDir; // "<prefix>/lib/corvane/xray"; empty on Windows
    QStringList searchPath;

    // The places of this system for an executable in `executableDir`. A
    // non-empty `onlyDir` (a tool's or a test's own core folder) is the one
    // place looked in.
    static CorePlaces forSystem(const QString &executableDir, const QString &onlyDir = QString());

    // The folder a person is told to put an Xray release in.
    QString installDir() const { return packageDir.isEmpty() ? bundledDir : packageDir; }
};

// `xrayName` is the core's file name on this system ("xray", "xray.exe").
std::optional<CoreProgram> findCore(const CorePlaces &places, const QString &xrayName);

} // namespace corvane
