#pragma once

#include "discovery/installed_app.h"

#include <QByteArray>
#include <QList>
#include <QSet>

namespace corvane {

// The program file names that never appear in the list on Windows (lower
// case): the client itself, its core and adapter, and the system's own
// processes.
const QSet<QString> &windowsExcludedPrograms();

// The sightings a discovery step printed as JSON: a list of objects (a
// single object counts as a list of one), or nothing at all. Throws a
// Failure when the text is not JSON of that shape. Elements that are not
// objects are dropped.
QList<FoundProgram> foundProgramsFromJson(const QByteArray &output);

// One entry per program, keyed by its lower-cased file name and kept where
// it was first seen: a shortcut's name wins over a process's, the first
// window title seen stays, and a program is a system one only when every
// sighting says so. Programs whose lower-cased file name is in `excluded`
// are left out. Titled programs come first, then by label in lower case.
QList<InstalledApp> mergeInstalledApps(const QList<FoundProgram> &found, const QSet<QString> &excluded);

// The Windows discovery script's output as the list, with the Windows
// exclusions.
QList<InstalledApp> installedAppsFromJson(const QByteArray &output);

} // namespace corvane
