#pragma once

#include <QUrl>

namespace corvane::host {

struct HostOptions {
    // Empty: the application's own root view.
    QUrl rootView;
};

// Owns the process: the application object, the window and the event loop.
// Answers 0 after a normal close, 1 when the root view cannot be created
// (with "Failed to create view controller." on standard error) or start-up
// refuses to go on; a start-up that fails never shows the window.
//
// For measurements and smoke tests, CORVANE_CLOSE_AFTER_FIRST_FRAME=1 makes
// it report "corvane: first frame after N ms" on standard error once the
// root view is on screen and then close the window the normal way;
// CORVANE_SCREENSHOT=FILE saves that frame first.
int runHost(int argc, char **argv, const HostOptions &options = {});

} // namespace corvane::host
