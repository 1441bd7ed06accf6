#pragma once

#include "platform/process_runner.h"

namespace corvane {

// Runs one of the system's own tools (reg, powershell, gsettings, ...) to
// completion. A tool that cannot be started at all fails with a sentence
// naming it; exit codes are the caller's business.
QCoro::Task<ProcessResult> runSystemTool(
    ProcessRunner &runner, QString program, QStringList arguments, Millis limit = 30s);

} // namespace corvane
