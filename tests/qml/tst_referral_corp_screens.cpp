#include "common/settings_keys.h"
#include "demo_app_window.h"
#include "fake_desktop.h"
#include "quick_driver.h"
#include "returning_user.h"

#include <QQuickItem>

using namespace corvane;
using namespace corvane::test;

// The real application in a real window, signed in as the demo's corporate
// owner against the demo service: the invitation sheet from the settings
// page, loaded and refused, then the employees page with wards the owner
// manages and one another administrator does, a disabled ward and a device
// being detached. The application's time is virtual; the clipboard is the
// test's. With CORVANE_SCREENSHOT_DIR set it leaves pictures of both at both
// window sizes there.
class ReferralCorpScreensTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        QString failure = m_app.startService();
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        const auto prefs
            = storeReturningUser(m_app.service, QStringLiteral("corp@corvane.test"), m_app.appDataDir(), &failure);
        QVERIFY2(prefs, qPrintable(failure));
        QVERIFY(prefs->setBoolean(keys::tourDone, true));
        failure = m_app.open(
            QUrl::fromLocalFile(QStringLiteral(CORVANE_FIXTURES_DIR "/../qml/SettingsHarness.qml")), &m_desktop);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        m_control = std::make_unique<DemoClient>(m_app.service.port());
    }

    void cleanupTestCase()
    {
        m_control.reset();
        m_app.close();
    }

    void theInvitationSheetShowsTheCodeAndCopiesTheLink()
    {
        tap(named("tourSettings"));
        QTRY_VERIFY(named("tile-referral"));
        settleStack();
        openReferralSheet();
        QTRY_VERIFY(named("referralStats"));
        QCOMPARE(text("referralStats"), "Ваш код: STROY7. Пока никого не пригласили.");
        QCOMPARE(text("referralIntro"),
            "Отправьте другу свою ссылку. Когда он впервые оплатит подписку, вы оба получите по 14 дней.");
        QCOMPARE(text("referralFootnote"),
            "Друг может указать ваш код и сам — в личном кабинете на corvane.test, до своей первой оплаты.");
        QCOMPARE(text("copyLabel"), "Скопировать ссылку");
        tap(named("copyButton"));
        QTRY_COMPARE(text("copyLabel"), "Ссылка скопирована");
        QCOMPARE(m_desktop.clipboard, "https://corvane.test/r/STROY7");
        shoot("referral-loaded");
        QTest::keyClick(&m_app.view, Qt::Key_Escape);
        QTRY_VERIFY(!named("referralSheetPanel"));
    }

    void aRefusedInvitationOffersToTryAgain()
    {
        QVERIFY(setFaults("503-json"));
        openReferralSheet();
        QTRY_VERIFY(named("referralError"));
        QCOMPARE(text("referralError"), "Ошибка на стороне сервиса");
        // Reopened: copying starts over.
        QVERIFY(!named("copyLabel"));
        shoot("referral-failed");

        QVERIFY(setFaults("none"));
        tap(named("referralRetry"));
        QTRY_VERIFY(named("referralStats"));
        QCOMPARE(text("copyLabel"), "Скопировать ссылку");
        QTest::keyClick(&m_app.view, Qt::Key_Escape);
        QTRY_VERIFY(!named("referralSheetPanel"));
    }

    void theEmployeesPageShowsEveryKindOfWard()
    {
        tap(named("tile-employees"));
        QTRY_VERIFY(named("ward-104"));
        settleStack();
        QCOMPARE(text("pageTitle"), "Сотрудники");
        QVERIFY(text("corpDescription").endsWith("Занято 4 из 10 мест."));
        QCOMPARE(named("addEmployeeButton")->property("label").toString(), "Добавить сотрудника");
        // Managed here: e-mail and menu; a disabled one says so.
        QVERIFY(under(named("ward-101"), "wardMenuButton"));
        QCOMPARE(under(named("ward-103"), "wardEmail")->property("text").toString(), "sklad@stroymontazh.test · отключён");
        QCOMPARE(under(named("ward-103"), "wardNoDevices")->property("text").toString(), "Пока никто не входил");
        // Managed by someone else: its devices, no e-mail, no menu.
        QQuickItem *other = named("ward-104");
        QVERIFY(!under(other, "wardMenuButton"));
        QVERIFY(!under(other, "wardEmail"));
        QCOMPARE(under(under(other, "device-1004"), "deviceSeen")->property("text").toString(), "был(а) 2 дн назад");
        // Seeded 21 minutes before the service started; the application's
        // clock started a moment before or after it.
        const QString seen = under(under(named("ward-102"), "device-1003"), "deviceSeen")->property("text").toString();
        QVERIFY2(seen == "был(а) 20 мин назад" || seen == "был(а) 21 мин назад", qPrintable(seen));
        shoot("corp-wards");
    }

    void aDeviceSpinsWhileItIsDetached()
    {
        tap(under(named("device-1003"), "unlinkButton"));
        QTRY_VERIFY(named("confirmText"));
        QCOMPARE(text("dialogTitle"), "Отцепить устройство?");
        shoot("corp-detach-confirm");
        // The service holds the answer until the test lets it go.
        QVERIFY(setFaults("hang"));
        tap(named("confirmYes"));
        QTRY_VERIFY(under(named("device-1003"), "deviceSpinner"));
        QVERIFY(!under(named("device-1003"), "unlinkButton"));
        shoot("corp-detaching");

        QVERIFY(setFaults("none"));
        // The hung attempt runs out on the application's clock; a mirror answers.
        m_app.time.advance(std::chrono::seconds(12));
        QTRY_VERIFY_WITH_TIMEOUT(!named("device-1003"), 10000);
        QCOMPARE(under(named("ward-102"), "wardNoDevices")->property("text").toString(), "Пока никто не входил");
        QVERIFY(!named("corpError"));
    }

private:
    bool setFaults(const QString &fault)
    {
        for (const char *domain : { "corvane.test", "corvane-mirror.test", "corvane-backup.test" }) {
            const DemoAnswer answer = m_control->post(
                QStringLiteral("127.0.0.1"), QStringLiteral("/__control/fault"), { { "domain", domain }, { "fault", fault } });
            if (answer.status != 200)
                return false;
        }
        return true;
    }

    void shoot(const QString &name)
    {
        const QString failure = m_app.shoot(name, 450);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
    }

    QQuickItem *named(const QString &name) const { return m_app.named(name); }
    static QQuickItem *under(QQuickItem *root, const QString &name) { return root ? shownNamed(root, name) : nullptr; }
    QString text(const QString &name) const
    {
        QQuickItem *item = named(name);
        return item ? item->property("text").toString() : QString();
    }

    void tap(QQuickItem *item) { QVERIFY(m_app.tap(item)); }

    // The panel slides up; taps on it wait until it is in place.
    void openReferralSheet()
    {
        tap(named("tile-referral"));
        QTRY_VERIFY(named("referralSheetPanel"));
        QQuickItem *sheet = named("referralSheetPanel")->parentItem();
        QTRY_COMPARE(sheet->property("shownPart").toReal(), 1.0);
    }

    void settleStack() { QVERIFY(m_app.settleStack()); }

    FakeDesktop m_desktop;
    DemoAppWindow m_app;
    std::unique_ptr<DemoClient> m_control;
};

QTEST_MAIN(ReferralCorpScreensTest)
#include "tst_referral_corp_screens.moc"
