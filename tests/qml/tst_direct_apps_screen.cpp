#include "common/settings_keys.h"
#include "demo_app_window.h"
#include "fake_program_discovery.h"
#include "quick_driver.h"
#include "returning_user.h"
#include "screens/directapps/direct_apps_view_model.h"
#include "state/app_state.h"
#include "state/app_state_qml.h"

#include <QQuickItem>

using namespace corvane;
using namespace corvane::test;

// The real application in a real window, signed in against the demo
// service in the custom route mode with two programs chosen earlier, one of
// them no longer found: the "Мимо VPN" page opened from the settings page,
// ticking, searching, and the choice stored on the way back. The programs
// on offer come from the test, so the list is the same on every machine.
// With CORVANE_SCREENSHOT_DIR set it leaves pictures of the page with a
// choice and with a search at both window sizes there.
class DirectAppsScreenTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        QString failure = m_app.startService();
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        const auto prefs = storeReturningUser(m_app.service.port(), m_app.appDataDir(), &failure);
        QVERIFY2(prefs, qPrintable(failure));
        QVERIFY(prefs->setBoolean(keys::tourDone, true));
        QVERIFY(prefs->setString(keys::routeMode, "custom"));
        QVERIFY(prefs->setStringList(keys::directApps, { "telegram.exe", "old-game.exe" }));
        m_discovery.apps = {
            { "chrome.exe", "Google Chrome (chrome.exe)", false },
            { "telegram.exe", "Telegram Desktop (telegram.exe)", false },
            { "sberbank.exe", "СберБанк Онлайн (sberbank.exe)", false },
            { "steam.exe", "Steam (steam.exe)", false },
            { "onedrive.exe", "OneDrive (onedrive.exe)", true },
            { "explorer.exe", "explorer (explorer.exe)", true },
        };
        m_app.discovery = &m_discovery;
        failure = m_app.open(QUrl::fromLocalFile(QStringLiteral(CORVANE_FIXTURES_DIR "/../qml/SettingsHarness.qml")));
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
    }

    void cleanupTestCase() { m_app.close(); }

    void thePageListsTheProgramsWithTheChoice()
    {
        QVERIFY(m_app.tap(named("tourSettings")));
        QTRY_VERIFY(named("listButton"));
        QVERIFY(m_app.settleStack());
        QVERIFY(m_app.tap(named("listButton")));
        QTRY_VERIFY(named("directAppsList"));
        QVERIFY(m_app.settleStack());
        QCOMPARE(named("pageTitle")->property("text").toString(), "Мимо VPN");
        QTRY_VERIFY(named("app-chrome.exe"));
        QCOMPARE(named("selectedCount")->property("text").toString(), "2");
        QVERIFY(!named("appsSpinner"));
        // Chosen first among the user's own; the system's under their heading.
        QVERIFY(above(named("app-old-game.exe"), named("app-telegram.exe")));
        QVERIFY(above(named("app-telegram.exe"), named("app-chrome.exe")));
        QVERIFY(above(named("app-steam.exe"), named("systemHeading")));
        QVERIFY(above(named("systemHeading"), named("app-explorer.exe")));
        QVERIFY(shownText(named("app-old-game.exe"), "old-game.exe"));
        QVERIFY(ticked("app-old-game.exe"));
        QVERIFY(!ticked("app-sberbank.exe"));
        // This engine cannot send programs apart, and says so.
        QVERIFY(named("routingNote"));

        QVERIFY(m_app.tap(named("app-sberbank.exe")));
        QTRY_COMPARE(named("selectedCount")->property("text").toString(), "3");
        QVERIFY(ticked("app-sberbank.exe"));
        QVERIFY(above(named("app-sberbank.exe"), named("app-chrome.exe")));
        shoot("direct-apps-selected");
    }

    void theSearchFiltersAsTheUserTypes()
    {
        QVERIFY(m_app.tap(named("searchField")));
        commitText(&m_app.view, "chrome");
        QTRY_VERIFY(!named("app-telegram.exe"));
        QVERIFY(named("app-chrome.exe"));
        QVERIFY(!named("systemHeading"));
        shoot("direct-apps-search");
    }

    void goingBackStoresTheSortedChoice()
    {
        QVERIFY(m_app.tap(named("backButton")));
        QTRY_VERIFY(!named("directAppsList"));
        AppState *state = QmlAppState::create(nullptr, nullptr);
        QTRY_COMPARE(state->directApps(), (QStringList { "old-game.exe", "sberbank.exe", "telegram.exe" }));
        QCOMPARE(m_discovery.loads, 1);
    }

private:
    void shoot(const QString &name)
    {
        const QString failure = m_app.shoot(name, 450);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
    }

    QQuickItem *named(const QString &name) const { return m_app.named(name); }

    // The row's check box shows the tick.
    bool ticked(const QString &row) const
    {
        QQuickItem *box = named(row) ? shownNamed(named(row), "checkBox") : nullptr;
        return box && shownNamed(box, "tick");
    }

    static bool above(QQuickItem *upper, QQuickItem *lower)
    {
        return upper && lower && upper->mapToScene(QPointF(0, 0)).y() < lower->mapToScene(QPointF(0, 0)).y();
    }

    DemoAppWindow m_app;
    // Answers at once; the application is closed before it goes.
    FakeProgramDiscovery m_discovery { m_app.time };
};

QTEST_MAIN(DirectAppsScreenTest)
#include "tst_direct_apps_screen.moc"
