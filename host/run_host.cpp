#include "run_host.h"

#include "common/failure.h"
#include "host_window.h"
#include "main.h"
#include "start_up_heap.h"
#include "windows_theme.h"

#include <QApplication>
#include <QCoro/QCoroTask>
#include <QElapsedTimer>
#include <QIcon>
#include <QImage>
#include <QQuickItem>
#include <QTimer>

#include <cstdio>

#ifdef Q_OS_WIN
#include "windows_app_icon.h"
#include "windows_console.h"
#else
#include "termination_signals.h"
#endif

namespace corvane::host {

namespace {

// The type of the page the root view's stack shows, as QML names it
// ("LoginScreen"), or "none".
QString shownPageType(HostWindow &window)
{
    QObject *pages = window.rootObject() ? window.rootObject()->findChild<QObject *>(QStringLiteral("pages")) : nullptr;
    const QObject *page = pages ? pages->property("currentItem").value<QObject *>() : nullptr;
    if (!page)
        return QStringLiteral("none");
    // A type declared in a QML file is a class named "<Type>_QMLTYPE_<n>".
    const QString className = QString::fromLatin1(page->metaObject()->className());
    return className.left(className.indexOf(QLatin1String("_QML")));
}

void closeAfterFirstFrame(HostWindow &window, const QElapsedTimer &sinceStart)
{
    std::fprintf(stderr, "corvane: first frame after %lld ms\n", static_cast<long long>(sinceStart.elapsed()));
    std::fprintf(stderr, "corvane: first page %s\n", qPrintable(shownPageType(window)));
    const auto screenshot = qEnvironmentVariable("CORVANE_SCREENSHOT");
    if (!screenshot.isEmpty() && !window.grabWindow().save(screenshot))
        std::fprintf(stderr, "corvane: could not save %s\n", qPrintable(screenshot));
    window.close();
}

QCoro::Task<> start(Application &application, HostWindow &window, QElapsedTimer sinceStart)
{
    bool mounted = false;
    try {
        mounted = co_await application.main();
    } catch (const std::exception &e) {
        std::fprintf(stderr, "%s\n", qPrintable(failureText(e)));
        QCoreApplication::exit(1);
        co_return;
    }
    if (!mounted) {
        std::fputs("Failed to create view controller.\n", stderr);
        QCoreApplication::exit(1);
        co_return;
    }
    if (qEnvironmentVariableIntValue("CORVANE_CLOSE_AFTER_FIRST_FRAME") == 1) {
        // The next frame is the first one that shows the root view.
        QObject::connect(
            &window, &QQuickWindow::frameSwapped, &window,
            [&window, sinceStart] {
                QTimer::singleShot(0, &window, [&window, sinceStart] { closeAfterFirstFrame(window, sinceStart); });
            },
            Qt::SingleShotConnection);
        window.update();
    }
}

} // namespace

int runHost(int argc, char **argv, const HostOptions &options)
{
#ifdef Q_OS_WIN
    attachToParentConsole();
#endif
    QElapsedTimer sinceStart;
    sinceStart.start();
    prepareHeapForStartUp();
    // A widgets application, because the picture dialog is a widget dialog.
    QApplication app(argc, argv);
#ifdef Q_OS_WIN
    useExecutableIcon();
#endif
    QCoreApplication::setOrganizationName(QStringLiteral("Corvane"));
    QCoreApplication::setApplicationName(QStringLiteral("Corvane"));
#ifndef Q_OS_WIN
    // Desktops match the window to the installed "corvane.desktop" entry,
    // and take its icon, by this name.
    QGuiApplication::setDesktopFileName(QStringLiteral("corvane"));
    QGuiApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("corvane")));
#endif

    HostWindow window;
#ifndef Q_OS_WIN
    closeOnTerminationSignals(window);
#endif
    followSystemTheme(window);
    HostContext context { QCoreApplication::arguments().mid(1), window };
    if (!options.rootView.isEmpty())
        context.rootView = options.rootView;
    Application application(std::move(context));

    // Start-up runs inside the event loop, so its first waits are served.
    QTimer::singleShot(0, &app, [&] { start(application, window, sinceStart); });
    return app.exec();
}

} // namespace corvane::host
