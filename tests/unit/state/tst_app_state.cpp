#include "app_state_world.h"
#include "sync_await.h"

#include <QSignalSpy>
#include <QTest>

using namespace corvane;
using namespace corvane::test;

class AppStateTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void constructionStartsTheEngineAndReadsTheCachedAccount()
    {
        World world;
        auto &state = world.start();
        // The list is compared whole, so the cleanup must come before both status reads and
        // nothing else may be asked of the engine at launch.
        QCOMPARE(world.engine->calls, (QStringList { "cleanupAtLaunch", "refreshStatus", "refreshStatus" }));
        QVERIFY(state.account().has_value());
        QCOMPARE(state.account()->email, QStringLiteral("cached@corvane.test"));
        QVERIFY(world.http.requests.isEmpty()); // the constructor makes no network call

        // This world holds no cached account, so the state starts signed out.
        World signedOut(false);
        QVERIFY(!signedOut.start().account().has_value());
    }

    void routeMode_data()
    {
        QTest::addColumn<QVariant>("routeMode");
        QTest::addColumn<QVariant>("bypassRu");
        QTest::addColumn<QString>("expected");
        const QVariant absent;
        QTest::addRow("nothing stored → smart") << absent << absent << "smart";
        // bypass_ru is looked at only when route_mode holds no known name; false then means off,
        // while true or nothing means smart.
        QTest::addRow("only bypass_ru=false → off") << absent << QVariant(false) << "off";
        QTest::addRow("only bypass_ru=true → smart") << absent << QVariant(true) << "smart";
        QTest::addRow("custom wins over bypass_ru=false") << QVariant("custom") << QVariant(false) << "custom";
        // The stored mode wins here as well: bypass_ru=true alone would have given smart.
        QTest::addRow("off stored") << QVariant("off") << QVariant(true) << "off";
        QTest::addRow("empty text falls back to bypass_ru") << QVariant("") << QVariant(false) << "off";
        // Names are matched with their case, so "Smart" is unknown, and with no bypass_ru either
        // the default applies.
        QTest::addRow("unknown name falls back") << QVariant("Smart") << absent << "smart";
    }
    void routeMode()
    {
        QFETCH(QVariant, routeMode);
        QFETCH(QVariant, bypassRu);
        QFETCH(QString, expected);
        World world;
        // An invalid value leaves the key unwritten, which is a different case from the row that
        // stores an empty text.
        if (routeMode.isValid())
            world.prefs.setString(keys::routeMode, routeMode.toString());
        if (bypassRu.isValid())
            world.prefs.setBoolean(keys::bypassRu, bypassRu.toBool());
        auto &state = world.start();
        QCOMPARE(routeModeName(state.routeMode()), expected);
        // bypassRu follows from the mode in effect and not from the stored flag: it is false for
        // custom as well as for off.
        QCOMPARE(state.bypassRu(), expected == "smart");
    }

    void routingChoicesAreStored()
    {
        World world;
        auto &state = world.start();
        QSignalSpy changed(&state, &AppState::changed);
        // The list is saved while the mode is still the default smart, which shows that it
        // outlives the switch to custom below.
        syncAwait(world.clock, state.setDirectApps({ "telegram.exe" }));
        QCOMPARE(state.directApps(), QStringList { "telegram.exe" });
        QVERIFY(state.directAppsForRoute().isEmpty()); // only custom mode routes them
        syncAwait(world.clock, state.setRouteMode(RouteMode::custom));
        QCOMPARE(world.prefs.string(keys::routeMode), QStringLiteral("custom"));
        QCOMPARE(state.directAppsForRoute(), QStringList { "telegram.exe" });
        syncAwait(world.clock, state.setWhitelistMode(true));
        QVERIFY(state.whitelistMode());
        // One signal for each of the three setters; a second signal from any of them would break
        // the count.
        QCOMPARE(changed.count(), 3);
        state.setTourDone();
        QVERIFY(state.tourDone());
        QCOMPARE(changed.count(), 3); // the tour flag is stored silently
    }

    void dismissedAnnouncementAndUpdateStayHiddenUntilANewOne()
    {
        World world;
        world.http.answer("GET", kApi + "/announcements/current", 200,
            "{\"announcement\":{\"id\":7,\"title\":\"Работы\",\"body\":\"Ночью\"}}");
        world.http.answer("GET", kSite + "/app-version.json", 200, "{\"build\":50,\"version\":\"1.5.0\"}");
        auto &state = world.start();
        syncAwait(world.clock, state.loadAnnouncement());
        syncAwait(world.clock, state.checkUpdate());
        QCOMPARE(state.announcement()->id, 7);
        QCOMPARE(state.update()->build, 50);

        state.dismissAnnouncement();
        state.dismissUpdate();
        QVERIFY(!state.announcement());
        QVERIFY(!state.update());
        // The dismissal is stored as the id or build number, not as a yes or no, so announcement 8
        // and build 51 are shown although 7 and 50 were hidden.
        QCOMPARE(world.prefs.integer(keys::dismissedAnnouncement), 7);
        QCOMPARE(world.prefs.integer(keys::dismissedUpdateBuild), 50);

        world.http.answer("GET", kApi + "/announcements/current", 200,
            "{\"announcement\":{\"id\":8,\"title\":\"Новое\",\"body\":\"Текст\"}}");
        syncAwait(world.clock, state.loadAnnouncement());
        QCOMPARE(state.announcement()->id, 8);
        // The update check is limited to one per quarter hour, so without this step build 51 would
        // not be fetched.
        world.clock.advance(15min);
        world.http.answer("GET", kSite + "/app-version.json", 200, "{\"build\":51}");
        syncAwait(world.clock, state.checkUpdate());
        QCOMPARE(state.update()->build, 51);
    }

    void updateCheckRunsAtMostOncePerQuarterHour()
    {
        World world;
        world.http.fail("GET", kSite + "/app-version.json", HttpError::Kind::connection);
        world.start();
        // Resumes in quick succession: only the first asks; a failed check
        // still counts for its quarter hour.
        for (int i = 0; i < 5; ++i) {
            world.lifecycle.resume();
            world.clock.advance(1min);
        }
        // The resumes came at minutes 0 to 4 and the clock now stands at 5.
        QCOMPARE(world.updateChecks(), 1);
        world.clock.advance(10min); // 15 minutes after the first check
        // Exactly 15 minutes is already enough for a new check; the limit does not have to be
        // exceeded.
        world.lifecycle.resume();
        world.clock.advance(1s);
        QCOMPARE(world.updateChecks(), 2);
        // The three-hour timer asks too, and fetches the announcement.
        world.clock.advance(3h);
        // The clock now stands at 3 h 15 min 1 s, a span that holds a single firing of the timer.
        QCOMPARE(world.updateChecks(), 3);
    }

    void refreshAccount_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("signedIn");
        QTest::addColumn<QString>("lastError");
        QTest::addColumn<QString>("email");
        QTest::addRow("200 replaces the account") << 200 << meAnswer("fresh@corvane.test") << true << ""
                                                  << "fresh@corvane.test";
        // Among these rows only a 401 ends the session. A 403 and a lost connection leave the
        // cached account in place and just report an error.
        QTest::addRow("401 signs out with the service's words")
            << 401 << QByteArray("{\"detail\":\"Сессия истекла\"}") << false << "Сессия истекла"
            << "";
        QTest::addRow("403 keeps the account, shows the detail")
            << 403 << QByteArray("{\"detail\":\"Аккаунт заблокирован\"}") << true << "Аккаунт заблокирован"
            << "cached@corvane.test";
        // -1 is no HTTP status; it tells the test to make the connection itself fail.
        QTest::addRow("network down keeps the account") << -1 << QByteArray() << true << "Нет связи с сервером"
                                                        << "cached@corvane.test";
    }
    void refreshAccount()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, signedIn);
        QFETCH(QString, lastError);
        QFETCH(QString, email);
        World world;
        if (status < 0) {
            // Being offline means that no domain of the service answers, so the failure is set for
            // all of them.
            for (const auto &domain : world.service.domains)
                world.http.fail("GET", "https://api." + domain + "/me", HttpError::Kind::connection);
        } else {
            world.http.answer("GET", kApi + "/me", status, body);
        }
        world.http.answer("POST", kApi + "/auth/logout", 200, "{}");
        auto &state = world.start();
        syncAwait(world.clock, state.refreshAccount(), 2min);
        QCOMPARE(state.isAuthorized(), signedIn);
        QCOMPARE(state.lastError().value_or(QString()), lastError);
        // No account and an account without an email both become an empty string, so one column
        // covers the two.
        QCOMPARE(state.account() ? state.account()->email.value_or(QString()) : QString(), email);
        // The cached account has to go as well, because the next launch would read it and appear
        // signed in.
        if (!signedIn)
            QVERIFY(!world.prefs.contains(keys::meCache));
    }

    void refreshAccountLoadsTheSideData()
    {
        World world;
        world.http.answer("GET", kApi + "/me", 200, meAnswer("a@corvane.test"));
        world.http.answer("GET", kApi + "/support/summary", 200, "{\"unread\":2,\"push_topic\":\"user-5\"}");
        world.http.answer("GET", kApi + "/corp/wards", 200, "[]");
        world.http.answer("GET", kApi + "/corp/info", 200, "{\"seats\":5}");
        auto &state = world.start();
        syncAwait(world.clock, state.refreshAccount());
        // The support and corporate requests may still be running when refreshAccount is done, so
        // the clock is run until nothing is left to do.
        world.clock.runUntilIdle();
        QCOMPARE(state.supportUnread(), 2);
        QCOMPARE(world.prefs.string(keys::pushUserTopic), QStringLiteral("user-5"));
        // The topic from the support summary is both stored and subscribed to, once.
        QCOMPARE(world.desktop.pushCalls, QStringList { "subscribe user-5" });
        QCOMPARE(state.corpSeats(), 5);
        QVERIFY(state.isCorpAdmin()); // seats but no wards yet
    }

    void backgroundFailuresKeepWhatWasThere()
    {
        // Good answers come first, so that there is something to lose when the later ones fail.
        World world;
        world.http.answer("GET", kApi + "/support/summary", 200, "{\"unread\":4}");
        world.http.answer("GET", kApi + "/corp/wards", 200, "[{\"id\":1,\"title\":\"Отдел\"}]");
        auto &state = world.start();
        syncAwait(world.clock, state.refreshSupport());
        syncAwait(world.clock, state.loadCorpWards());
        QCOMPARE(state.supportUnread(), 4);
        QCOMPARE(state.corpWards().size(), 1);

        world.http.answer("GET", kApi + "/support/summary", 500, "{}");
        // This failure carries status 200: an object arrives where a list is expected, and it must
        // not be taken for an empty list of wards.
        world.http.answer("GET", kApi + "/corp/wards", 200, "{\"result\":\"oops\"}");
        syncAwait(world.clock, state.refreshSupport());
        syncAwait(world.clock, state.loadCorpWards());
        QCOMPARE(state.supportUnread(), 4);
        QCOMPARE(state.corpWards().size(), 1);
        QVERIFY(!state.lastError()); // background refreshes never report
    }

    void logoutForgetsTheUserButKeepsTheirChoices()
    {
        World world;
        world.http.answer("POST", kApi + "/auth/logout", 200, "{}");
        world.prefs.setStringList(keys::serversCache, { "vless://a" });
        world.prefs.setString(keys::pingsCache, "{}");
        world.prefs.setString(keys::selectedServer, "vless://a");
        world.prefs.setString(keys::routeMode, "off");
        world.prefs.setString(keys::pushUserTopic, "user-5");
        auto &state = world.start();
        // The delay makes the order measurable: a sign-out request sent before the tunnel was down
        // would carry an earlier time than 2000.
        world.engine->disconnectTime = 2s;
        // Drops the calls made at launch so that the list below holds only what logout asked for.
        world.engine->calls.clear();
        syncAwait(world.clock, state.logout());
        QVERIFY(!state.isAuthorized());
        QVERIFY(!state.account());
        QVERIFY(!world.prefs.contains(keys::meCache));
        // The topic is removed from the preferences as well as unsubscribed, since it belongs to
        // the user who leaves.
        QVERIFY(!world.prefs.contains(keys::pushUserTopic));
        QCOMPARE(world.desktop.pushCalls, QStringList { "unsubscribe user-5" });
        for (const auto &kept : { keys::serversCache, keys::pingsCache, keys::selectedServer, keys::routeMode })
            QVERIFY2(world.prefs.contains(kept), qPrintable(kept));
        // The tunnel is down before the service hears of the sign-out.
        QCOMPARE(world.engine->calls, (QStringList { "abandonConnect", "disconnect", "disconnected" }));
        QCOMPARE(world.http.requests.last().url.path(), QStringLiteral("/auth/logout"));
        // The fake clock started at 0 and the disconnect took 2 s, so the request left exactly
        // when the tunnel was down.
        QCOMPARE(world.http.requests.last().sentAt, 2000);
    }

    void exitWaitsForTheEngineToDisconnect()
    {
        World world;
        world.start();
        world.engine->disconnectTime = 4s;
        syncAwait(world.clock, world.lifecycle.requestExit());
        QCOMPARE(
            world.engine->calls.mid(world.engine->calls.size() - 2), (QStringList { "disconnect", "disconnected" }));
        // Exit took the 4 s of the disconnect and nothing more; a fixed grace period on top would
        // show here.
        QCOMPARE(world.clock.now(), 4000);
    }

    // Quitting in the middle of a connect neither waits the connect out nor
    // leaves it to bring the tunnel up after the teardown.
    void exitDuringAConnectEndsItFirst()
    {
        World world;
        world.prefs.setStringList(keys::serversCache,
            { QStringLiteral("vless://11111111-2222-3333-4444-555555555555@127.0.0.11:443?security=none#Амстердам") });
        auto &state = world.start();
        world.engine->connectTime = 30s;
        // The attempt is started but not awaited, so it is still pending when exit is requested
        // one second into its 30.
        auto attempt = state.startVpn();
        world.clock.advance(1s);
        const qint64 asked = world.clock.now();
        syncAwait(world.clock, world.lifecycle.requestExit());
        // The fake clock has not moved, so exit did not sit out the 29 seconds the connect had
        // left.
        QCOMPARE(world.clock.now(), asked);
        syncAwait(world.clock, std::move(attempt));
        // Goes well past the 30 s mark, so a connect that was still alive would have brought the
        // tunnel up by now.
        world.clock.advance(1min);
        QCOMPARE(world.engine->status(), VpnStatus::disconnected);
        QCOMPARE(state.status(), VpnStatus::disconnected);
        const QStringList calls = world.engine->calls;
        // The order matters: a disconnect issued before the connect was given up could be undone
        // by it.
        QVERIFY(calls.indexOf("abandoned") < calls.lastIndexOf("disconnect"));
    }

    void diagnosticsListFactsInOrder()
    {
        World world;
        world.prefs.setString(keys::routeMode, "custom");
        auto &state = world.start();
        auto facts = state.supportDiagnostics();
        // Comparing the dumped text checks the order of the keys along with the values.
        // auto_server is true because no server was chosen, and there is no last_error key before
        // anything has failed.
        QCOMPARE(QString::fromStdString(facts.dump()),
            QStringLiteral("{\"app\":\"1.4.2 (42)\",\"platform\":\"windows\","
                           "\"os\":\"Windows 11 Pro 23H2 (22631)\",\"vpn\":\"disconnected\","
                           "\"auto_server\":true,\"route_mode\":\"custom\",\"whitelist_mode\":false,"
                           "\"api_domain\":\"corvane.test\"}"));

        world.http.answer("GET", kApi + "/me", 500, "{}");
        // The failed refresh sets the last error, and only then do the facts carry it.
        syncAwait(world.clock, state.refreshAccount());
        QCOMPARE(
            QString::fromStdString(state.supportDiagnostics()["last_error"]), QStringLiteral("Ошибка сервера (500)"));
    }

    void adoptsATunnelFoundUpAtLaunch()
    {
        World world;
        auto &state = world.start();
        world.engine->report(VpnStatus::connected);
        // The engine's report reaches the state through queued events, which have to be delivered
        // before the status is read.
        FakeClock::flushEvents();
        QCOMPARE(state.status(), VpnStatus::connected);

        // A drop that the second look does not confirm leaves it connected;
        // a confirmed one shows disconnected.
        world.engine->refreshedStatus = VpnStatus::connected;
        // After a reported drop the state asks the engine again, and the answer set in
        // refreshedStatus is what counts. The 5 s that follow leave time for that second look.
        world.engine->report(VpnStatus::disconnected);
        world.clock.advance(5s);
        QCOMPARE(state.status(), VpnStatus::connected);
        world.engine->refreshedStatus = VpnStatus::disconnected;
        // A confirmed error ends as disconnected, not as an error status; its message is kept in
        // lastError.
        world.engine->report(VpnStatus::error, QStringLiteral("Ядро упало"));
        world.clock.advance(5s);
        QCOMPARE(state.status(), VpnStatus::disconnected);
        QCOMPARE(state.lastError(), QStringLiteral("Ядро упало"));
    }
};

QTEST_GUILESS_MAIN(AppStateTest)
#include "tst_app_state.moc"
