#pragma once

#include "main.h"
#include "platform/real_clock.h"

#include <QQuickView>
#include <QUrl>

#include <memory>

namespace corvane::test {

// Starts the real application in `view` the way the host starts it, at the
// narrow window size, and waits until the window is shown and active (at
// most a while of real time on `waitClock`). `rootView` replaces the root
// page when given; `applicationClock` replaces the application's real clock,
// so the test moves its time; `applicationDesktop` replaces the system's
// desktop, so the test answers its file dialog; `applicationDiscovery` lists
// the programs the direct-apps screen offers. Answers why the window did
// not come up, or empty.
QString startInWindow(RealClock &waitClock, QQuickView &view, std::unique_ptr<Application> &application,
    const QUrl &rootView = {}, Clock *applicationClock = nullptr, Desktop *applicationDesktop = nullptr,
    ProgramDiscovery *applicationDiscovery = nullptr);

} // namespace corvane::test
