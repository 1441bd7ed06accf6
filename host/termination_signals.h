#pragma once

class QWindow;

namespace corvane::host {

// A request to end (SIGTERM from a logout or from the package being
// removed, SIGINT, SIGHUP) closes the window like its close button does,
// so a tunnel is taken down and the user's proxy put back before the
// process ends, instead of leaving both behind.
void closeOnTerminationSignals(QWindow &window);

} // namespace corvane::host
