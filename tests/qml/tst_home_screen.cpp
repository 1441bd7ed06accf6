#include "app_state_world.h"
#include "fake_window_manager.h"
#include "main.h"
#include "platform/window_manager_qml.h"
#include "quick_driver.h"
#include "screens/tour/tour_model.h"
#include "state/app_state_qml.h"

#include <QDir>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>

using namespace corvane;
using namespace corvane::test;

namespace {

const QString kRiga
    = QStringLiteral("vless://11111111-2222-3333-4444-555555555555@127.0.0.21:443?security=reality&sni=cam.test#Рига");
const QString kVienna = QStringLiteral(
    "vless://11111111-2222-3333-4444-555555555555@127.0.0.22:443?security=reality&sni=cam.test#🇦🇹 Вена");
const QString kRigaXhttp = QStringLiteral("vless://11111111-2222-3333-4444-555555555555@127.0.0.24:443"
                                          "?type=xhttp&security=reality&sni=cam.test#Рига · XHTTP");
const QString kViennaHy2 = QStringLiteral("hysteria2://secret@127.0.0.25:443#Вена");
// The service offers a newer build.
const QByteArray kVersionFile
    = R"({"build":50,"version":"1.5.0","urls":{"windows":"https://dl.corvane.test/Corvane-setup.exe"}})";
const QString kChained = QStringLiteral("vless://11111111-2222-3333-4444-555555555555@127.0.0.23:443#Москва › Рига");

} // namespace

// The real home screen in a real window over an application state on fakes,
// with the guided tour over it, driven with the mouse as a user does. The state's clock is virtual and is
// moved along with real time, or jumped where a test needs an outcome. With
// CORVANE_SCREENSHOT_DIR set it leaves a picture of every step at both window
// sizes there (tools/screenshots.sh runs it on a virtual screen).
class HomeScreenTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        m_world.prefs.setStringList(keys::serversCache, { kRiga, kVienna, kRigaXhttp, kViennaHy2, kChained });
        const qint64 expire = m_world.clock.wallNow().toSecsSinceEpoch() + 12 * 86400 + 6 * 3600;
        m_world.prefs.setString(keys::meCache,
            QStringLiteral("{\"email\":\"demo@corvane.test\",\"status\":\"active\",\"expire\":%1,"
                           "\"subscription_url\":\"https://sub.corvane.test/sub/abc\",\"devices_used\":2,"
                           "\"devices_limit\":5}")
                .arg(expire));
        // Delays of an earlier run, as the cache keeps them.
        m_world.prefs.setString(keys::pingsCache,
            QStringLiteral("{\"%1\":42,\"%2\":96,\"%3\":188,\"%4\":null}").arg(kRiga, kVienna, kRigaXhttp, kViennaHy2));
        m_world.http.answer("GET", kApi + "/servers/load", 200, "[]");
        m_world.http.answer("GET", kSite + "/app-version.json", 200, kVersionFile);
        m_world.prober.scriptPing(kRiga, 42, 300ms);
        m_world.prober.scriptPing(kVienna, 96, 500ms);
        m_world.prober.scriptPing(kRigaXhttp, 188, 400ms);
        m_world.prober.scriptPing(kChained, 64, 300ms);

        registerQmlTypes();
        QmlAppState::setInstance(&m_world.start());
        QmlWindowManager::setInstance(&m_windows);
        // Virtual time keeps pace with real time; the pump never runs inside
        // an advance, since the clock delivers no timer events itself.
        connect(&m_pump, &QTimer::timeout, this, [this] { m_world.clock.advance(50ms); });
        m_pump.start(50);

        m_view.engine()->addImportPath(QStringLiteral("qrc:/"));
        QQmlComponent component(m_view.engine());
        component.setData("import QtQuick\nimport Corvane\n"
                          "Rectangle { anchors.fill: parent; color: \"#070B14\"\n"
                          "  DesktopFrame { anchors.fill: parent\n"
                          "    HomeScreen { objectName: \"home\"; anchors.fill: parent } }\n"
                          "  TourOverlay { objectName: \"tour\"; anchors.fill: parent; z: 10 } }",
            QUrl(QStringLiteral("qrc:/test/Root.qml")));
        m_root.reset(qobject_cast<QQuickItem *>(component.create()));
        QVERIFY2(m_root, qPrintable(component.errorString()));
        QQmlEngine::setObjectOwnership(m_root.get(), QQmlEngine::CppOwnership);
        m_root->setParentItem(m_view.contentItem());
        m_view.resize(kNarrow);
        m_view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&m_view));
        m_home = m_root->findChild<QQuickItem *>("home");
        QVERIFY(m_home);
    }

    void cleanupTestCase()
    {
        m_pump.stop();
        m_root.reset();
        m_view.close();
        QmlAppState::setInstance(nullptr);
        QmlWindowManager::setInstance(nullptr);
    }

    void showsEveryPartTheTourPointsAt()
    {
        for (const char *anchor : { "tourRing", "tourWhitelist", "tourServerCard", "tourSettings", "tourSubscription" })
            QVERIFY2(item(anchor) && item(anchor)->isVisible(), anchor);
        // The settings page belongs to the root view: the screen only asks.
        QSignalSpy settings(m_home, SIGNAL(settingsRequested()));
        tap(item("tourSettings"));
        QCOMPARE(settings.count(), 1);
    }

    void disconnected()
    {
        QTRY_COMPARE(text("statusHeading", "heading"), "Не подключено");
        QCOMPARE(text("statusHeading", "line"), "Нажмите, чтобы подключиться");
        QTRY_COMPARE(text("serverName", "text"), VpnServer::tryParse(kRiga)->displayName());
        QVERIFY(!item("errorNotice")->isVisible());
        QTRY_VERIFY(!m_world.state->measuring());
        shoot("home-disconnected");
    }

    void connectingShowsTheStage()
    {
        // Long enough to be seen, short of the attempt's time limit.
        m_world.engine->connectTime = 20s;
        tap(item("ringPressArea"));
        QTRY_COMPARE(m_world.state->status(), VpnStatus::connecting);
        QTRY_COMPARE(text("statusHeading", "heading"), "Подключение…");
        QTRY_VERIFY(text("statusHeading", "line").startsWith("Поднимаем туннель: "));
        QVERIFY(text("statusHeading", "line").endsWith(" · нажмите, чтобы отменить"));
        shoot("home-connecting");
    }

    void connected()
    {
        jump(20s);
        QCOMPARE(m_world.state->status(), VpnStatus::connected);
        QTRY_COMPARE(text("statusHeading", "heading"), "Защищено");
        QCOMPARE(text("statusHeading", "line"), "Сервисы РФ идут минуя VPN");
        shoot("home-connected");
    }

    void aDragOffTheRingDoesNotToggle()
    {
        QQuickItem *ring = item("ringPressArea");
        const QPoint centre = ring->mapToScene(QPointF(ring->width() / 2, ring->height() / 2)).toPoint();
        QTest::mousePress(&m_view, Qt::LeftButton, {}, centre);
        QTest::mouseMove(&m_view, centre + QPoint(0, 40));
        QTest::mouseMove(&m_view, centre);
        QTest::mouseRelease(&m_view, Qt::LeftButton, {}, centre);
        QTest::qWait(200);
        QCOMPARE(m_world.state->status(), VpnStatus::connected);
    }

    void errorNotice()
    {
        tap(item("ringPressArea"));
        QTRY_COMPARE(m_world.state->status(), VpnStatus::disconnected);
        m_world.engine->connectTime = 0ms;
        m_world.engine->connectFailure = QStringLiteral("Сервер не ответил");
        tap(item("ringPressArea"));
        QTRY_VERIFY(m_world.state->lastError().has_value());
        QTRY_VERIFY(item("errorNotice")->isVisible());
        QCOMPARE(text("errorNotice", "text"), *m_world.state->lastError());
        QTRY_COMPARE(text("statusHeading", "heading"), "Не подключено");
        shoot("home-error");
    }

    void pullingDownRefreshesTheAccount()
    {
        m_world.http.answer("GET", kApi + "/me", 200, m_world.prefs.string(keys::meCache)->toUtf8());
        const auto accountAsks = [this] {
            return std::count_if(m_world.http.requests.cbegin(), m_world.http.requests.cend(),
                [](const auto &request) { return request.url.path() == QLatin1String("/me"); });
        };
        const auto before = accountAsks();
        // A short pull springs back and asks nothing; a long one refreshes.
        for (const int pull : { 40, 220 }) {
            const QPoint from(m_view.width() / 2, int(item("statusHeading")->mapToScene(QPointF(0, 0)).y()));
            dragDown(&m_view, from, pull);
            if (pull > 70)
                QTRY_VERIFY(item("refreshIndicator")->isVisible());
            QTest::mouseRelease(&m_view, Qt::LeftButton, {}, from + QPoint(0, pull));
            QTRY_COMPARE(item("homeScroller")->property("contentY").toReal(), 0.0);
            QCOMPARE(accountAsks(), before + (pull > 70 ? 1 : 0));
        }
    }

    void updateCardDownloadsThenExplainsARefusal()
    {
        // Four pieces a second apart; the signature is ours, the elevation refused.
        m_world.http.stream("GET", QStringLiteral("https://dl.corvane.test/Corvane-setup.exe"), 200,
            { "MZ", "se", "tu", "p!" }, 8, 1s);
        m_world.processes.queueAnswer(FakeRunAnswer { 0, "Valid\nCorvane", {} });
        m_world.processes.queueAnswer(FakeRunAnswer { 1, {}, {} });
        QTRY_VERIFY(item("updateCard")->isVisible());
        shoot("home-update");
        tap(item("updateButton"));
        QTRY_COMPARE(text("updateProgressText", "text"), "Скачивание…");
        m_pump.stop();
        jump(2s);
        QTRY_COMPARE(text("updateProgressText", "text"), "Скачивание… 50%");
        QVERIFY(item("updateProgressBar")->isVisible());
        shoot("home-update-downloading");
        m_pump.start(50);
        QTRY_VERIFY(item("updateButton")->isVisible());
        QCOMPARE(text("updateHint", "text"), "Нужно разрешение Windows — нажмите «Обновить» и ответьте «Да»");
        shoot("home-update-refused");
        QVERIFY(m_world.desktop.openedUrls.isEmpty());
    }

    void serverSheetChoosesAServer()
    {
        tap(item("tourServerCard"));
        QQuickItem *list = nullptr;
        QTRY_VERIFY((list = item("serverList")) != nullptr);
        QTRY_COMPARE(item("serverSheet")->property("shownPart").toReal(), 1.0);
        QTRY_VERIFY(!m_world.state->measuring());
        // Automatic, "Страны", two main, "Запасные протоколы", two extra.
        QTRY_COMPARE(list->property("count").toInt(), 7);
        shoot("sheet-normal");

        // The row of Vienna, the second main server.
        QQuickItem *vienna = rowAt(list, 3);
        QVERIFY(vienna);
        QCOMPARE(vienna->property("title").toString(), VpnServer::tryParse(kVienna)->displayName());
        tap(vienna);
        QCOMPARE(m_world.prefs.string(keys::selectedServer), std::optional<QString>(kVienna));
        QTRY_VERIFY(item("serverList") == nullptr);
        QTRY_COMPARE(text("serverName", "text"), VpnServer::tryParse(kVienna)->displayName());
    }

    // Rows run in order on the same page: the second opens the sheet that
    // the first pulled shut.
    void serverSheetFollowsItsHandle_data()
    {
        QTest::addColumn<int>("pull");
        QTest::addColumn<bool>("closes");
        QTest::addRow("pulled 300 px down: closes") << 300 << true;
        QTest::addRow("a nudge of 40 px: springs back") << 40 << false;
    }
    void serverSheetFollowsItsHandle()
    {
        QFETCH(int, pull);
        QFETCH(bool, closes);
        QQuickItem *sheet = openServerSheet();
        QVERIFY(sheet);
        QQuickItem *panel = item("serverSheetPanel");
        const qreal restY = panel->y();
        // A sheet reopened after a pull stands wholly in view.
        QVERIFY(restY + panel->height() <= sheet->height());

        const QPoint from = centreOf(item("serverSheetHandle"));
        dragDown(&m_view, from, pull);
        // The panel goes down with the pointer.
        QCOMPARE(panel->y(), restY + pull);
        QTest::mouseRelease(&m_view, Qt::LeftButton, {}, from + QPoint(0, pull));
        if (closes) {
            QTRY_VERIFY(item("serverList") == nullptr);
            QVERIFY(!sheet->property("opened").toBool());
            return;
        }
        QTRY_COMPARE(panel->y(), restY);
        QVERIFY(sheet->property("opened").toBool());
        QVERIFY(item("serverList") != nullptr);
        // A tap beside the panel leaves the page as it was.
        QTest::mouseClick(&m_view, Qt::LeftButton, {}, QPoint(m_view.width() / 2, 60));
        QTRY_VERIFY(item("serverList") == nullptr);
    }

    void escClosesTheServerSheet()
    {
        QQuickItem *sheet = openServerSheet();
        QVERIFY(sheet);
        QTest::keyClick(&m_view, Qt::Key_Escape);
        QTRY_VERIFY(item("serverList") == nullptr);
        QVERIFY(!sheet->property("opened").toBool());
        // Esc again, with nothing to close, changes nothing.
        QTest::keyClick(&m_view, Qt::Key_Escape);
        QVERIFY(!sheet->property("opened").toBool());
    }

    void whitelistSheetIsReadOnly()
    {
        tap(item("whitelistSwitch"));
        QTRY_VERIFY(m_world.state->whitelistMode());
        tap(item("tourServerCard"));
        QQuickItem *list = nullptr;
        QTRY_VERIFY((list = item("serverList")) != nullptr);
        QTRY_COMPARE(item("serverSheet")->property("shownPart").toReal(), 1.0);
        QTRY_COMPARE(list->property("count").toInt(), 1);
        QTRY_VERIFY(!m_world.state->measuring());
        shoot("sheet-whitelist");

        tap(rowAt(list, 0));
        QTest::qWait(100);
        QVERIFY(item("serverList") != nullptr);
        // A tap beside the panel dismisses the sheet.
        QTest::mouseClick(&m_view, Qt::LeftButton, {}, QPoint(m_view.width() / 2, 60));
        QTRY_VERIFY(item("serverList") == nullptr);
        QCOMPARE(m_world.prefs.string(keys::selectedServer), std::optional<QString>(kVienna));
    }

    // Rows run in order over the same overlay, so the later ones replay a
    // tour that has been shown, as the settings page does.
    void tourEndsWithTheRingInView_data()
    {
        QTest::addColumn<int>("lastStep");
        QTest::addColumn<QString>("ending");
        QTest::addRow("first run, finished with «Всё понятно»") << 4 << "next";
        QTest::addRow("replayed, skipped on the server card") << 2 << "skip";
        QTest::addRow("replayed, a tap beside the card on the last step") << 4 << "tap";
    }
    void tourEndsWithTheRingInView()
    {
        QFETCH(int, lastStep);
        QFETCH(QString, ending);
        TourModel *tour = startTour();
        QVERIFY(tour);
        for (int step = 0;; ++step) {
            QTRY_VERIFY(tour->hasHole() && tour->index() == step);
            if (step == lastStep)
                break;
            click(&m_view, item("tourNext"));
        }
        // The step shown last took the page away from the ring.
        QVERIFY(!ringInView());
        if (ending == "tap")
            QTest::mouseClick(&m_view, Qt::LeftButton, {}, QPoint(5, m_view.height() - 5));
        else
            click(&m_view, item(ending == "skip" ? "tourSkip" : "tourNext"));
        QTRY_VERIFY(!tour->active());
        QTRY_VERIFY(ringInView());
    }

    void tourCardAppearsInItsPlace()
    {
        TourModel *tour = startTour();
        QVERIFY(tour);
        QQuickItem *card = item("tourCard");
        QVERIFY(card);
        // Where the card stood in each frame drawn with it, step by step.
        QList<qreal> drawnAt;
        const auto frames = connect(&m_view, &QQuickWindow::afterAnimating, this, [&] {
            if (card->isVisible())
                drawnAt << card->y();
        });
        for (int step = 0;; ++step) {
            QTRY_VERIFY(tour->hasHole() && tour->index() == step);
            // Longer than a glide from anywhere would take.
            QTest::qWait(400);
            QVERIFY(!drawnAt.isEmpty());
            for (const qreal y : std::as_const(drawnAt))
                QCOMPARE(y, card->y());
            if (step == 2)
                break;
            click(&m_view, item("tourNext"));
            drawnAt.clear();
        }
        disconnect(frames);
        click(&m_view, item("tourSkip"));
        QTRY_VERIFY(!tour->active());
    }

private:
    static constexpr QSize kNarrow { 420, 640 };

    // Runs the home screen's tour over the window, as the root view does.
    TourModel *startTour()
    {
        QQuickItem *overlay = item("tour");
        auto *tour = overlay ? overlay->findChild<TourModel *>() : nullptr;
        if (!tour || tour->active())
            return nullptr;
        QMetaObject::invokeMethod(overlay, "startHomeTour", Q_ARG(QVariant, QVariant::fromValue(m_root.get())));
        return tour;
    }

    // Whether the whole ring is inside the part of the page that is seen.
    bool ringInView() const
    {
        QQuickItem *ring = item("tourRing");
        QQuickItem *page = item("homeScroller");
        const QRectF shown = ring->mapRectToItem(page, QRectF(0, 0, ring->width(), ring->height()));
        return shown.top() >= 0 && shown.bottom() <= page->height();
    }

    QQuickItem *openServerSheet()
    {
        QQuickItem *sheet = item("serverSheet");
        // An open sheet would take the tap meant for the card.
        if (sheet->property("opened").toBool())
            return nullptr;
        tap(item("tourServerCard"));
        if (!QTest::qWaitFor([&] { return sheet->property("shownPart").toReal() == 1.0; }))
            return nullptr;
        return sheet;
    }

    static QPoint centreOf(const QQuickItem *target)
    {
        return target->mapToScene(QPointF(target->width() / 2, target->height() / 2)).toPoint();
    }

    // Pictures at both sizes, once the animations of the step have settled.
    void shoot(const QString &name)
    {
        const QString failure = corvane::test::shoot(&m_view, name, wideAndNarrow, 450);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
    }

    // Moves virtual time at once. The pump stays off meanwhile: the scene
    // may turn the event loop while the clock runs its timers.
    void jump(Millis by)
    {
        m_pump.stop();
        m_world.clock.advance(by);
        m_pump.start(50);
    }

    QQuickItem *item(const char *name) const { return m_root->findChild<QQuickItem *>(QLatin1String(name)); }

    QString text(const char *name, const char *property) const
    {
        QQuickItem *found = item(name);
        return found ? found->property(property).toString() : QStringLiteral("<no %1>").arg(QLatin1String(name));
    }

    static QQuickItem *rowAt(QQuickItem *list, int row)
    {
        QQuickItem *found = nullptr;
        QMetaObject::invokeMethod(list, "itemAtIndex", Q_RETURN_ARG(QQuickItem *, found), Q_ARG(int, row));
        return found;
    }

    // Turns the mouse wheel over the page until `target` is wholly seen.
    void reveal(QQuickItem *target)
    {
        QVERIFY(target);
        const QPointF over(m_view.width() / 2.0, m_view.height() / 2.0);
        for (int turn = 0; turn < 30; ++turn) {
            const QRectF shown = target->mapRectToScene(QRectF(0, 0, target->width(), target->height()));
            if (shown.bottom() <= m_view.height() && shown.top() >= 0)
                return;
            const int step = shown.bottom() > m_view.height() ? -120 : 120;
            QWheelEvent wheel(over, m_view.mapToGlobal(over), QPoint(), QPoint(0, step), Qt::NoButton, Qt::NoModifier,
                Qt::NoScrollPhase, false);
            QCoreApplication::sendEvent(&m_view, &wheel);
            QTest::qWait(60);
        }
        QFAIL("the page did not scroll to the item");
    }

    void tap(QQuickItem *target)
    {
        QVERIFY(target);
        reveal(target);
        QTest::mouseClick(&m_view, Qt::LeftButton, {}, centreOf(target));
    }

    World m_world;
    FakeWindowManager m_windows;
    QTimer m_pump;
    QQuickView m_view;
    std::unique_ptr<QQuickItem> m_root;
    QQuickItem *m_home = nullptr;
};

QTEST_MAIN(HomeScreenTest)
#include "tst_home_screen.moc"
