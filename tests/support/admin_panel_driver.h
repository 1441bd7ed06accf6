#pragma once

#include "demo_app_window.h"

#include <QQuickItem>
#include <QString>

namespace corvane::test {

// Starts the demo service, signs the application in as its staff account
// and opens the panel from the settings page. Why not, or empty.
QString openAdminPanel(DemoAppWindow &app);

// The item under `root` with this object name, shown or not: the panel's
// tab strip clips the tabs beyond its right edge.
QQuickItem *itemNamed(QQuickItem *root, const QString &name);

// Scrolls the panel's tab strip to tab `index`, as a user on a narrow window
// does, taps it and waits until the tab is on screen. Why not, or empty.
QString chooseAdminTab(DemoAppWindow &app, int index);

} // namespace corvane::test
