#include "admin_panel_driver.h"
#include "demo_driver.h"
#include "quick_driver.h"
#include "screens/admin/users_view_model.h"

#include <QQuickItem>

using namespace corvane;
using namespace corvane::test;

// The users tab of the panel in the real application against the demo
// service, signed in as its staff account: the search, a user's action
// sheet, the device-limit dialog refusing a wrong number and the detail
// sheet. With CORVANE_SCREENSHOT_DIR set it leaves their pictures there.
class AdminUsersScreenTest : public DemoDriver {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        const QString failure = openAdminPanel(m_app);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
    }

    void cleanupTestCase() { m_app.close(); }

    void theTabListsTheSeededAccounts()
    {
        chooseUsersTab();
        // Another tab may still show a demo address while the pager settles:
        // wait for the accounts only this list has.
        QTRY_VERIFY(shownText(content(), "blocked@corvane.test"));
        QVERIFY(shownText(content(), "demo@corvane.test"));
        QVERIFY(shownTextContaining(content(), "заблокирован · ещё "));
        QVERIFY(shownTextContaining(content(), "истёк · истёк "));
        shoot("admin-users-list");
    }

    // The search goes out once typing has paused.
    void searchNarrowsTheList()
    {
        tap(named("userSearch"));
        commitText(&m_app.view, "demo");
        m_app.time.advance(UsersViewModel::searchPause);
        QTRY_VERIFY(!shownText(content(), "blocked@corvane.test"));
        QVERIFY(shownText(content(), "demo@corvane.test"));
    }

    void aTileOpensTheActionSheet()
    {
        tap(named("userTile-0"));
        QTRY_VERIFY(named("userSheetPanel"));
        QTRY_COMPARE(named("userSheetTitle")->property("text").toString(), "demo@corvane.test");
        QVERIFY(shownText(named("userSheetPanel"), "Устройства: 1 из 5 (по тарифу)"));
        QVERIFY(named("chip-status"));
        shoot("admin-user-sheet");
    }

    void theLimitDialogRefusesAWrongNumber()
    {
        tap(named("chip-limit"));
        QTRY_VERIFY(named("limitField"));
        QCOMPARE(named("limitField")->property("text").toString(), "5");
        named("limitField")->setProperty("text", QString());
        tap(named("limitField"));
        commitText(&m_app.view, "101");
        tap(named("limitSave"));
        QVERIFY(named("limitField"));
        QVERIFY(named("userSheetPanel"));
        // A tap beside the dialog closes it, and nothing more.
        QTest::mouseClick(&m_app.view, Qt::LeftButton, {}, QPoint(m_app.view.width() / 2, m_app.view.height() - 12));
        QTRY_VERIFY(!named("limitField"));
        QVERIFY(named("userSheetPanel"));
    }

    void detailShowsDevicesPaymentsAndConsents()
    {
        tap(named("chip-detail"));
        QTRY_VERIFY(named("userDetailTitle"));
        QQuickItem *detail = named("userDetailPanel");
        QCOMPARE(named("userDetailTitle")->property("text").toString(), "demo@corvane.test");
        QVERIFY(shownText(detail, "iPhone 15"));
        QVERIFY(shownTextContaining(detail, "был в сети "));
        QVERIFY(named("unlink"));
        QVERIFY(shownText(detail, "Оплаты"));
        QVERIFY(shownText(detail, "Согласия"));
        shoot("admin-user-detail");
    }

private:
    void chooseUsersTab()
    {
        const QString failure = chooseAdminTab(m_app, 4);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
    }
    QQuickItem *content() const { return named("adminPager"); }
};

QTEST_MAIN(AdminUsersScreenTest)
#include "tst_admin_users_screen.moc"
