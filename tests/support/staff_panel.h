#pragma once

#include "demo_app_window.h"

namespace corvane::test {

// Starts the demo service and the application on the settings harness,
// signed in as the demo's staff account with the tour done. Answers why it
// could not, or empty.
QString openAsStaff(DemoAppWindow &app);

// Settings → "Админ-панель": false when the panel's tabs never show.
bool openAdminPanel(DemoAppWindow &app);

} // namespace corvane::test
