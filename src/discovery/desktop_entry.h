#pragma once

#include "discovery/installed_app.h"

#include <QByteArray>
#include <optional>

namespace corvane {

// An installed application's desktop entry (a ".desktop" file) as a
// sighting: its Name (the Russian one when given) as the shortcut's name,
// and the file name of the program its Exec line starts. Nothing for
// entries that are not applications, are hidden from menus, or start no
// program.
std::optional<FoundProgram> desktopEntryProgram(const QByteArray &text);

// The program a desktop entry's Exec line starts: its first word, quotes
// undone, past an "env" that sets variables first. Empty when there is none.
QString execTarget(const QString &exec);

} // namespace corvane
