/*
 * Runs the application's window against a demo service process and lets a test drive it.
 * startService comes before open, since it prepares the environment as well as the service. After
 * that, items are found by object name, tapped and photographed in the one view that open filled.
 */
#include "demo_app_window.h"

#include "app_window.h"
#include "quick_driver.h"

#include <QTest>

namespace corvane::test {

QString DemoAppWindow::startService(const QStringList &arguments)
{
    if (!dir.isValid())
        return QStringLiteral("no temporary folder");
    if (!QFile::exists(demoServicePath()))
        return QStringLiteral("build the corvane-demo-service target first");
    const QString config = dir.filePath(QStringLiteral("service.json"));
    if (!service.start(QStringList { QStringLiteral("--seed"), demoSeedPath(), QStringLiteral("--port"),
                           QStringLiteral("0"), QStringLiteral("--print-config"), config }
            + arguments))
        return QStringLiteral("the demo service did not start: ") + service.errorText();
    // `config` is the path also given to the service with --print-config. These variables apply to
    // the whole test process and stay set after close().
    qputenv("CORVANE_DEV_SERVICE", config.toUtf8());
    qputenv("XDG_DATA_HOME", dir.filePath(QStringLiteral("data")).toUtf8());
    qputenv("XDG_CONFIG_HOME", dir.filePath(QStringLiteral("config")).toUtf8());
    return {};
}

QString DemoAppWindow::appDataDir() const
{
    // Lies under the XDG_DATA_HOME set in startService, so the two must change together.
    return dir.filePath(QStringLiteral("data/Corvane/Corvane"));
}

QString DemoAppWindow::open(const QUrl &rootView, Desktop *desktop)
{
    return startInWindow(waitClock, view, application, rootView, &time, desktop, discovery);
}

void DemoAppWindow::close()
{
    // The application goes first, so it is never left running against a stopped service.
    application.reset();
    service.stop();
}

QString DemoAppWindow::shoot(const QString &name, int settleMs)
{
    return corvane::test::shoot(&view, name, wideAndNarrow, settleMs);
}

QQuickItem *DemoAppWindow::named(const QString &objectName) const
{
    return shownNamed(view.contentItem(), objectName);
}

bool DemoAppWindow::tap(QQuickItem *item)
{
    // Accepts null, so the result of named() can be passed on unchecked and a missing item shows
    // up as false.
    if (!item)
        return false;
    scrollIntoView(item);
    click(&view, item);
    return true;
}

bool DemoAppWindow::settleStack() const
{
    QQuickItem *pages = named(QStringLiteral("pages"));
    // `busy` is read by name: an item without that property reads as false and counts as settled.
    return pages && QTest::qWaitFor([pages] { return !pages->property("busy").toBool(); });
}

} // namespace corvane::test
