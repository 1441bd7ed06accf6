/*
 * Brings a test to the admin panel in two steps: openAsStaff() has to succeed first, because
 * openAdminPanel() taps through the window it opened.
 */
#include "staff_panel.h"

#include "common/settings_keys.h"
#include "returning_user.h"

#include <QTest>

namespace corvane::test {

QString openAsStaff(DemoAppWindow &app)
{
    QString failure = app.startService();
    if (!failure.isEmpty())
        return failure;
    const auto prefs
        = storeReturningUser(app.service, QStringLiteral("admin@corvane.test"), app.appDataDir(), &failure);
    if (!prefs)
        return failure;
    // Written before app.open(), so that the setting is already stored when the application
    // starts.
    if (!prefs->setBoolean(keys::tourDone, true))
        return QStringLiteral("the tour could not be marked done");
    return app.open(QUrl::fromLocalFile(QStringLiteral(CORVANE_FIXTURES_DIR "/../qml/SettingsHarness.qml")));
}

bool openAdminPanel(DemoAppWindow &app)
{
    if (!app.tap(app.named(QStringLiteral("tourSettings"))))
        return false;
    // The tile must exist and settleStack() must succeed before the tile is tapped.
    if (!QTest::qWaitFor([&app] { return app.named(QStringLiteral("tile-administration")) != nullptr; })
        || !app.settleStack())
        return false;
    if (!app.tap(app.named(QStringLiteral("tile-administration"))))
        return false;
    return QTest::qWaitFor([&app] { return app.named(QStringLiteral("adminTabs")) != nullptr; }) && app.settleStack();
}

} // namespace corvane::test
