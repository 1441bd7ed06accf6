#pragma once

#include "core_lab/lab_process.h"

#include <QProcessEnvironment>
#include <QString>

#include <memory>

namespace corvane::test {

// tools/xray-shim/xray: runs Debian's v2ray where Xray is expected.
QString xrayShimPath();

// Lays out `folder` (which exists) as the engine's core folder: the
// executable "xray" (the shim) beside the lab's geosite.dat and geoip.dat.
// Answers empty, or why not.
QString prepareCoreFolder(const QString &folder);

// What the engine gives the core: this process's environment plus
// XRAY_LOCATION_ASSET naming the core folder.
QProcessEnvironment coreEnvironment(const QString &folder);

// Starts the core as the engine does: "<folder>/xray run -c <configFile>"
// with `folder` as the working folder.
std::unique_ptr<LabProcess> startCore(
    const QString &folder, const QString &configFile, const QProcessEnvironment &environment, QString *error);

} // namespace corvane::test
