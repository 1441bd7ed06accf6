#pragma once

namespace corvane::host {

// A window program has no standard output or error of its own, so the
// "VPN: " lines and start-up failures would go nowhere. Started from a
// console, it writes to that console; started under a debugger without one,
// it opens its own. A stream the parent already redirected (a pipe, a file)
// is left alone. Qt decides once, at its first message, whether to log to
// standard error (only when a console is attached): call before anything
// else.
void attachToParentConsole();

} // namespace corvane::host
