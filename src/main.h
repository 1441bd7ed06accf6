#pragma once

#include <QCoro/QCoroTask>
#include <QStringList>
#include <QUrl>

#include <memory>

class QQmlComponent;
class QQuickView;

namespace corvane {

class Clock;
class Desktop;
class ProgramDiscovery;

// What the host program hands to the application library: its arguments
// (passed on, read by nothing here) and the window with its QML engine.
struct HostContext {
    QStringList arguments;
    QQuickView &view;
    // The root view's QML document.
    QUrl rootView = QUrl(QStringLiteral("qrc:/Corvane/CorvaneApp.qml"));
    // The one clock of every wait and date; the real one unless a test runs
    // the application in virtual time. Outlives the application.
    Clock *clock = nullptr;
    // The browser, clipboard and file dialog; the system's own unless a test
    // answers for them (a file dialog cannot be driven from a test).
    // Outlives the application.
    Desktop *desktop = nullptr;
    // Where the direct-apps screen finds programs; this system's own unless
    // a test lists programs of its choosing. Outlives the application.
    ProgramDiscovery *discovery = nullptr;
};

// The application library's entry point. It owns every long-lived object of
// the application for the life of the process.
class Application {
public:
    explicit Application(HostContext host);
    ~Application();
    Application(const Application &) = delete;
    Application &operator=(const Application &) = delete;

    // Start-up. Answers false when the root view could not be created;
    // throws a Failure when the process must not go on (a broken
    // development override, say).
    QCoro::Task<bool> main();

private:
    // The start-up steps, in their order.
    QCoro::Task<> startUp(std::shared_ptr<bool> mounted);
    void setUpWindow();
    std::unique_ptr<QQmlComponent> compileRootViewAhead();
    QCoro::Task<> openStores();
    void restoreServiceDomain();
    void createApiClient();
    void createState();
    QCoro::Task<bool> mountRootView(QQmlComponent &ahead);
    void showWindow();

    struct Parts;
    HostContext m_host;
    std::unique_ptr<Parts> m_parts;
};

// Registers the QML module "Corvane"; the entry point does it, tests that
// load screens call it themselves.
void registerQmlTypes();

} // namespace corvane
