#include "common/settings_keys.h"
#include "demo_app_window.h"
#include "quick_driver.h"
#include "returning_user.h"
#include "screens/login/login_view_model.h"
#include "screens/settings/settings_view_model.h"
#include "screens/support/support_view_model.h"
#include "screens/tour/tour_model.h"
#include "screens/tour/tour_starter.h"
#include "state/app_state.h"
#include "state/app_state_qml.h"

#include <QQuickItem>

using namespace corvane;
using namespace corvane::test;

// The real application in a real window, signed in against the demo
// service, with a stand-in home screen: the first-run tour, the settings
// page with its route modes and tiles, and the pages it opens, all driven by
// mouse clicks. With CORVANE_SCREENSHOT_DIR set it leaves pictures of a tour
// step and of the settings page at both window sizes there.
class SettingsScreenTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        const QString started = m_app.startService();
        QVERIFY2(started.isEmpty(), qPrintable(started));
        signInBeforeStart();

        const QString failure
            = m_app.open(QUrl::fromLocalFile(QStringLiteral(CORVANE_FIXTURES_DIR "/../qml/SettingsHarness.qml")));
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        m_state = QmlAppState::create(nullptr, nullptr);
        QVERIFY(m_state);
    }

    void cleanupTestCase() { m_app.close(); }

    void firstStartWalksTheTour()
    {
        // The account is cached, so the tour comes once the page settles.
        m_app.time.advance(TourStarter::settleDelay);
        TourModel *tour = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((tour = m_app.view.rootObject()->findChild<TourModel *>()) && tour->hasHole(), 5000);
        QCOMPARE(tour->counterText(), "1 из 5");
        QCOMPARE(tour->title(), "Главная кнопка");
        QCOMPARE(tour->holeRadius(), 999.0);
        QVERIFY(tour->cardBelow());
        QVERIFY(named("tourSkip"));
        QCOMPARE(litControl(tour), QString("tourRing"));
        shoot("tour-ring");
        QCOMPARE(tour->index(), 0);

        const QStringList expected { "tourWhitelist", "tourServerCard", "tourSettings", "tourSubscription" };
        for (const QString &control : expected) {
            QVERIFY(m_app.tap(named("tourNext")));
            QTRY_VERIFY_WITH_TIMEOUT(tour->hasHole() && litControl(tour) == control, 3000);
        }
        // The last card sits below the fold: scrolled into the middle.
        QCOMPARE(tour->counterText(), "5 из 5");
        const QRectF hole = tour->hole();
        QVERIFY2(hole.top() >= 0 && hole.bottom() <= m_app.view.height(), qPrintable(QString::number(hole.bottom())));
        QCOMPARE(tour->holeRadius(), 20.0);
        QVERIFY(!named("tourSkip"));
        QCOMPARE(tour->nextText(), "Всё понятно");
        QVERIFY(!m_state->tourDone());
        QVERIFY(m_app.tap(named("tourNext")));
        QTRY_VERIFY(!tour->active());
        QVERIFY(m_state->tourDone());
    }

    void settingsShowRouteModesAndTiles()
    {
        QVERIFY(m_app.tap(named("tourSettings")));
        QTRY_VERIFY(model<SettingsViewModel>());
        QVERIFY(m_app.settleStack());
        QTRY_VERIFY(named("versionLine") && named("versionLine")->isVisible());
        QVERIFY(named("versionLine")->property("text").toString().startsWith("Corvane VPN "));
        QVERIFY(named("tile-site"));
        QVERIFY(!named("tile-administration"));
        shoot("settings-smart");

        QVERIFY(m_app.tap(named("route-off")));
        QTRY_COMPARE(m_state->routeMode(), RouteMode::off);
        shoot("settings-off");

        // Programs are stored, so choosing "Свой" opens no picker; its
        // button opens the stored list.
        QVERIFY(m_app.tap(named("route-custom")));
        QTRY_COMPARE(m_state->routeMode(), RouteMode::custom);
        // On purpose a fixed wait: it proves that nothing comes up, so there
        // is no event to wait for; a picker, if asked for, would be up by then.
        QTest::qWait(300);
        QVERIFY(!named("directAppsExplanation"));
        QQuickItem *listButton = named("listButton");
        QVERIFY(listButton && listButton->isVisible());
        QCOMPARE(listButton->property("label").toString(), "Изменить список");
        shoot("settings-custom");
        QVERIFY(m_app.tap(listButton));
        QTRY_VERIFY(named("directAppsExplanation"));
        QVERIFY(m_app.settleStack());
        QVERIFY(m_app.tap(named("backButton")));
        QTRY_VERIFY(!named("directAppsExplanation"));
        QCOMPARE(m_state->directApps(), (QStringList { "chrome.exe", "telegram.exe" }));
        QVERIFY(m_app.settleStack());

        QVERIFY(m_app.tap(named("tile-support")));
        QTRY_VERIFY(model<SupportViewModel>());
        QVERIFY(m_app.settleStack());
        QTRY_VERIFY(named("writeButton"));
        QVERIFY(m_app.tap(named("backButton")));
        QTRY_VERIFY(!model<SupportViewModel>());
        QVERIFY(m_app.settleStack());
    }

    void tourTileReplaysTheTourOverHome()
    {
        QTRY_VERIFY(named("tile-tour"));
        QVERIFY(m_app.settleStack());
        QVERIFY(m_app.tap(named("tile-tour")));
        // The page closes first, then the tour starts over the home screen.
        QTRY_VERIFY(!model<SettingsViewModel>());
        TourModel *tour = m_app.view.rootObject()->findChild<TourModel *>();
        QVERIFY(tour && !tour->active());
        m_app.time.advance(SettingsViewModel::tourDelay);
        QTRY_VERIFY_WITH_TIMEOUT(tour->hasHole(), 3000);
        QCOMPARE(tour->counterText(), "1 из 5");
        // A tap outside the card goes on; the back key does not close it.
        QTest::mouseClick(&m_app.view, Qt::LeftButton, {}, QPoint(5, m_app.view.height() - 5));
        QTRY_VERIFY(tour->hasHole() && tour->index() == 1);
        QTest::keyClick(&m_app.view, Qt::Key_Escape);
        QVERIFY(tour->active());
        QVERIFY(m_app.tap(named("tourSkip")));
        QTRY_VERIFY(!tour->active());
    }

    void signOutReturnsToLogin()
    {
        QVERIFY(m_app.tap(named("tourSettings")));
        QTRY_VERIFY(named("tile-logout"));
        QVERIFY(m_app.settleStack());
        QVERIFY(m_app.tap(named("tile-logout")));
        QTRY_VERIFY_WITH_TIMEOUT(model<LoginViewModel>(), 10000);
        QVERIFY(!model<SettingsViewModel>());
        QVERIFY(!m_state->isAuthorized());
    }

private:
    // Pictures at both sizes, once the animations of the step have settled.
    void shoot(const QString &name)
    {
        const QString failure = m_app.shoot(name, 450);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
    }

    // A returning user: a token and a cached account, the tour not yet seen
    // and two programs stored for the custom mode.
    void signInBeforeStart()
    {
        QString failure;
        const auto prefs = storeReturningUser(m_app.service.port(), m_app.appDataDir(), &failure);
        QVERIFY2(prefs, qPrintable(failure));
        QVERIFY(prefs->setStringList(keys::directApps, { "chrome.exe", "telegram.exe" }));
    }

    template<typename T> T *model() const { return modelUnder<T>(m_app.view.contentItem()); }

    // The shown item of that objectName, if any.
    QQuickItem *named(const QString &name) const { return visibleNamed(m_app.view.contentItem(), name); }

    static QQuickItem *visibleNamed(QQuickItem *item, const QString &name)
    {
        if (!item->isVisible())
            return nullptr;
        if (item->objectName() == name)
            return item;
        for (QQuickItem *child : item->childItems()) {
            if (QQuickItem *found = visibleNamed(child, name))
                return found;
        }
        return nullptr;
    }

    // Which of the home controls the hole is around.
    QString litControl(TourModel *tour) const
    {
        for (const char *name : { "tourRing", "tourWhitelist", "tourServerCard", "tourSettings", "tourSubscription" }) {
            QQuickItem *control = named(name);
            if (!control)
                continue;
            const QRectF rect = control->mapRectToScene(QRectF(0, 0, control->width(), control->height()));
            if (rect.adjusted(-8, -8, 8, 8) == tour->hole())
                return name;
        }
        return {};
    }

    DemoAppWindow m_app;
    AppState *m_state = nullptr;
};

QTEST_MAIN(SettingsScreenTest)
#include "tst_settings_screen.moc"
