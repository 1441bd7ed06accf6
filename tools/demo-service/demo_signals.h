#pragma once

#include <QString>

namespace corvane {

// Makes SIGTERM and SIGINT quit the application's event loop, so that a run
// ends through the normal path and saves its state. Call once, after the
// application object exists.
bool quitOnTerminationSignals(QString *error);

} // namespace corvane
