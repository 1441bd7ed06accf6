#pragma once

#include <QString>

namespace corvane {

// True for a Linux program kept with the system's services and helpers
// (sbin, libexec, systemd) rather than with what users start themselves.
bool isSystemProgramPath(const QString &path);

} // namespace corvane
