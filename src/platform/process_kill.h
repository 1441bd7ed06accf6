#pragma once

#include <QtGlobal>

namespace corvane {

// Ends the process `pid` at once (SIGKILL on Linux, TerminateProcess on
// Windows). False when it could not: gone, not ours to end, or a number that
// names no single process (on Linux 0 and negative numbers address whole
// process groups, -1 every process we may signal; they are refused).
bool killProcess(qint64 pid);

} // namespace corvane
