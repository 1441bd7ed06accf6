#pragma once

#include "demo_service_runner.h"
#include "fake_clock.h"
#include "main.h"
#include "platform/real_clock.h"

#include <QQuickView>
#include <QTemporaryDir>

#include <memory>

namespace corvane {
class Desktop;
class ProgramDiscovery;
}

namespace corvane::test {

// The real application in a real window against the demo service on
// loopback, with its data in a folder of its own. The application's time is
// virtual and dated today, as the demo service dates its records: it moves
// only where the test moves it.
struct DemoAppWindow {
    // Starts the demo service from the seed, with `arguments` besides, and
    // points the client's service and its data folders at this run. Answers
    // why it did not start, or empty.
    QString startService(const QStringList &arguments = {});
    // Where the application keeps its settings and secrets.
    QString appDataDir() const;
    // Starts the application; `rootView` and `desktop` replace the real
    // ones when given, and `discovery` when set. Answers why the window did
    // not come up, or empty.
    QString open(const QUrl &rootView = {}, Desktop *desktop = nullptr);
    // Ends the application first, then the service it talks to.
    void close();
    // With CORVANE_SCREENSHOT_DIR set, pictures at both window sizes once
    // the step's animations have settled for `settleMs`; why not, or empty.
    QString shoot(const QString &name, int settleMs);
    // The shown item of the window with this object name, or null.
    QQuickItem *named(const QString &objectName) const;
    // Brings `item` into view and clicks its middle; false when there is no
    // item to click.
    bool tap(QQuickItem *item);
    // Pages slide in and out; taps wait until they are in place. False when
    // the stack is missing or never comes to rest.
    bool settleStack() const;

    QTemporaryDir dir;
    DemoServiceRunner service;
    RealClock waitClock;
    FakeClock time { QDateTime::currentDateTimeUtc() };
    QQuickView view;
    std::unique_ptr<Application> application;
    // The programs the direct-apps screen offers; this system's when null.
    ProgramDiscovery *discovery = nullptr;
};

} // namespace corvane::test
