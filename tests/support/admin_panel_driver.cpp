/*
 * Drives the demo application to its admin panel and between the panel's tabs, through the same
 * taps a user makes. The steps report by text: the first one that fails ends the function with its
 * reason, and an empty string means success. The panel has to be open before a tab can be chosen,
 * because the tab strip is looked up in the window.
 */
#include "admin_panel_driver.h"

#include "common/settings_keys.h"
#include "returning_user.h"

#include <QTest>

#include <algorithm>

namespace corvane::test {

QString openAdminPanel(DemoAppWindow &app)
{
    QString failure = app.startService();
    if (!failure.isEmpty())
        return failure;
    const auto prefs
        = storeReturningUser(app.service, QStringLiteral("admin@corvane.test"), app.appDataDir(), &failure);
    if (!prefs)
        return failure;
    // Stored before the window opens, so the application finds the mark already set when it
    // starts.
    if (!prefs->setBoolean(keys::tourDone, true))
        return QStringLiteral("the tour could not be marked done");
    failure = app.open(QUrl::fromLocalFile(QStringLiteral(CORVANE_FIXTURES_DIR "/../qml/SettingsHarness.qml")));
    if (!failure.isEmpty())
        return failure;
    for (const QString &step : { QStringLiteral("tourSettings"), QStringLiteral("tile-administration") }) {
        // The item is looked up afresh for the tap, since the pointer seen while waiting may be
        // stale once the stack has settled.
        if (!QTest::qWaitFor([&] { return app.named(step) != nullptr; }) || !app.settleStack()
            || !app.tap(app.named(step)))
            return step + QStringLiteral(" could not be tapped");
    }
    if (!QTest::qWaitFor([&] { return app.named(QStringLiteral("adminTabs")) != nullptr; }) || !app.settleStack())
        return QStringLiteral("the panel did not open");
    return {};
}

QQuickItem *itemNamed(QQuickItem *root, const QString &name)
{
    // Depth first with the parent before its children, so among equal names the first in that
    // order wins. The root must not be null.
    if (root->objectName() == name)
        return root;
    const auto children = root->childItems();
    for (QQuickItem *child : children) {
        if (QQuickItem *found = itemNamed(child, name))
            return found;
    }
    return nullptr;
}

QString chooseAdminTab(DemoAppWindow &app, int index)
{
    QQuickItem *strip = app.named(QStringLiteral("adminTabs"));
    if (!strip)
        return QStringLiteral("no tab strip");
    const QString tabName = QStringLiteral("tab-%1").arg(index);
    QQuickItem *label = itemNamed(strip, tabName);
    if (!label)
        return QStringLiteral("no tab %1").arg(index);
    const qreal widest = strip->property("contentWidth").toReal() - strip->width();
    // Leaves 16 pixels before the label but stays within the scroll range. With content 700 wide
    // in a strip of 400, a label at 500 asks for 484 and gets 300. When the content fits, the
    // inner max keeps the upper bound at 0, not below the lower one.
    strip->setProperty("contentX", std::clamp(label->x() - 16, 0.0, std::max(widest, 0.0)));
    if (!app.tap(app.named(tabName)))
        return QStringLiteral("tab %1 not shown").arg(index);
    QQuickItem *pager = app.named(QStringLiteral("adminPager"));
    const bool settled = QTest::qWaitFor([&] {
        return pager->property("currentIndex").toInt() == index && !pager->property("moving").toBool()
            && app.named(QStringLiteral("adminTab-%1").arg(index));
    });
    return settled ? QString() : QStringLiteral("tab %1 did not come on screen").arg(index);
}

} // namespace corvane::test
