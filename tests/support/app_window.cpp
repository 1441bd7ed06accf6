/*
 * Brings the application up in a caller's view, one waited step after another, and answers with
 * the first step that failed.
 */
#include "app_window.h"

#include "real_await.h"

#include <QTest>

namespace corvane::test {

QString startInWindow(RealClock &waitClock, QQuickView &view, std::unique_ptr<Application> &application,
    const QUrl &rootView, Clock *applicationClock, Desktop *applicationDesktop, ProgramDiscovery *applicationDiscovery)
{
    // QSettings and QStandardPaths build their locations from these names, so they are set before
    // the application is constructed.
    QCoreApplication::setOrganizationName(QStringLiteral("Corvane"));
    QCoreApplication::setApplicationName(QStringLiteral("Corvane"));
    view.resize(420, 640);
    HostContext host { {}, view };
    host.clock = applicationClock;
    host.desktop = applicationDesktop;
    host.discovery = applicationDiscovery;
    if (!rootView.isEmpty())
        host.rootView = rootView;
    // Handed to the caller's pointer before the waiting starts, so the application outlives this
    // call, even a failed one.
    application = std::make_unique<Application>(host);
    if (!realAwait(waitClock, application->main(), 20s))
        return QStringLiteral("the root view did not load");
    if (!QTest::qWaitForWindowExposed(&view))
        return QStringLiteral("the window was never shown");
    view.requestActivate();
    if (!QTest::qWaitForWindowActive(&view))
        return QStringLiteral("the window never became active");
    return {};
}

} // namespace corvane::test
