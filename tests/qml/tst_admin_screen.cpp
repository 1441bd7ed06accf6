/*
 * Walks through the admin panel in one application window that stays open for the whole run. Qt
 * Test calls the slots in the order they are declared, and they depend on it: the first test opens
 * the panel, and the later ones only switch tabs inside it. Checks use the `QTRY_` forms where
 * content may still be arriving, then plain ones for what should already stand beside it.
 */
#include "admin_panel_driver.h"
#include "common/settings_keys.h"
#include "demo_driver.h"
#include "quick_driver.h"
#include "returning_user.h"

#include <QQuickItem>

using namespace corvane;
using namespace corvane::test;

// The real application in a real window, signed in as the demo's staff
// account against the demo service: the settings tile opens the panel, and
// every tab shows the seeded data. With CORVANE_SCREENSHOT_DIR set it leaves
// a picture of every tab at both window sizes there.
class AdminScreenTest : public DemoDriver {
    Q_OBJECT

private Q_SLOTS:
    // The service comes first because the stored sign-in is made against it, and the preferences
    // are written before the window opens. If a check fails here, Qt Test runs none of the tests.
    void initTestCase()
    {
        QString failure = m_app.startService();
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        const auto prefs
            = storeReturningUser(m_app.service, QStringLiteral("admin@corvane.test"), m_app.appDataDir(), &failure);
        QVERIFY2(prefs, qPrintable(failure));
        QVERIFY(prefs->setBoolean(keys::tourDone, true));
        // The path is joined at compile time, so `CORVANE_FIXTURES_DIR` must be a string literal.
        failure = m_app.open(QUrl::fromLocalFile(QStringLiteral(CORVANE_FIXTURES_DIR "/../qml/SettingsHarness.qml")));
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
    }

    void cleanupTestCase() { m_app.close(); }

    // Goes through the settings tile step by step, where the desk and users tests call
    // `openAdminPanel`.
    void theSettingsTileOpensThePanelOnTheOverview()
    {
        tap(named("tourSettings"));
        QTRY_VERIFY(named("tile-administration"));
        settleStack();
        tap(named("tile-administration"));
        QTRY_VERIFY(named("adminTabs"));
        settleStack();
        QCOMPARE(named("pageTitle")->property("text").toString(), "Админ-панель");
        QTRY_VERIFY(named("metrics"));
        QVERIFY(shownText(content(), "пользователей"));
        QTRY_VERIFY(shownText(content(), "Главный сервер"));
        QTRY_VERIFY(shownText(content(), "v1.8.24"));
        shoot("admin-overview");
        QQuickItem *serverCard = itemNamed(content(), "serverCard");
        QVERIFY(serverCard);
        // The period button is awaited only after this scroll, so the second picture shows another
        // part of the overview.
        scrollIntoView(serverCard);
        QTRY_VERIFY(named("periodButton"));
        QVERIFY(shownText(content(), "новых пользователей за период"));
        shoot("admin-overview-chart");
    }

    // Tabs 1 and 4 are not chosen in this class; the support desk and users tests open those.
    void installsShowTheirFigures()
    {
        choose(2);
        QTRY_VERIFY(shownText(content(), "Активных устройств"));
        QVERIFY(shownText(content(), "ПЛАТФОРМЫ"));
        shoot("admin-installs");
    }

    void serversShowHealthAndTheReconnect()
    {
        choose(3);
        QTRY_VERIFY(shownText(content(), "Франкфурт"));
        QVERIFY(shownText(content(), "Нет ответа от ноды 12 минут"));
        QVERIFY(named("reconnect"));
        shoot("admin-servers");
    }

    void paymentsListTheSeededOnes()
    {
        choose(5);
        QTRY_VERIFY(shownText(content(), "blocked@corvane.test"));
        QVERIFY(shownText(content(), "799 ₽"));
        shoot("admin-payments");
    }

    void leadsHaveTheirStatusChips()
    {
        choose(6);
        QTRY_VERIFY(shownText(content(), "ИП Кузнецов"));
        QVERIFY(shownText(content(), "→ В работе"));
        shoot("admin-leads");
    }

    void consentsAndTheirSearch()
    {
        choose(7);
        QTRY_VERIFY(named("consentSearch"));
        // Waited for separately, since the search field can be there before the list has its rows.
        QTRY_VERIFY(shownText(content(), "Согласие: обработка ПД"));
        shoot("admin-consents");
    }

    // The consents tab is gone once another is shown.
    void announcementsShowTheCurrentBanner()
    {
        choose(8);
        QTRY_VERIFY(named("currentAnnouncement"));
        QTRY_VERIFY(!named("consentSearch"));
        QVERIFY(shownText(content(), "Новые серверы в Финляндии"));
        QVERIFY(named("publishButton"));
        shoot("admin-announcements");
    }

private:
    // A failed check is recorded but returns only from this helper, so the calling test carries on
    // to its next line.
    void choose(int tab)
    {
        const QString failure = chooseAdminTab(m_app, tab);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
    }
    // Text is searched under the pager, so nothing outside it can satisfy a check.
    QQuickItem *content() const { return named("adminPager"); }
};

// A window needs the GUI application that `QTEST_MAIN` creates.
QTEST_MAIN(AdminScreenTest)
#include "tst_admin_screen.moc"
