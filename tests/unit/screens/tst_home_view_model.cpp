/*
 * Checks the texts, colours and actions of the home screen through its view model, on a signed-in
 * state in virtual time. Account, servers and settings are put into preferences or HTTP answers
 * first, then start() builds the state and the model over it. Most checks read the model directly
 * after the state changes, and the ones about pending work advance the clock to a chosen moment in
 * between. The ping badge and the remaining time are tested as plain functions, at the values
 * where their result changes.
 */
#include "app_state_world.h"
#include "screens/home/home_view_model.h"
#include "screens/home/ping_badge.h"
#include "screens/home/time_left.h"
#include "sync_await.h"

#include <QTest>

using namespace corvane;
using namespace corvane::test;

namespace {

const QString kRiga
    = QStringLiteral("vless://11111111-2222-3333-4444-555555555555@127.0.0.21:443?security=reality&sni=cam.test#Рига");
// The tests expect whitelist mode to prefer this server to the plain one, and the warning about
// missing servers to go away when it is listed.
const QString kChained = QStringLiteral("vless://11111111-2222-3333-4444-555555555555@127.0.0.23:443#Москва › Рига");

// The expiry goes in without quotes, so callers pass a number of seconds or the word null. Status
// and expiry are filled in together, then the two counts take the places that are left in order.
QByteArray meWith(const QString &status, const QString &expire, int used, int limit)
{
    return QStringLiteral("{\"email\":\"user@corvane.test\",\"status\":\"%1\",\"expire\":%2,"
                          "\"subscription_url\":\"https://sub.corvane.test/sub/abc\",\"devices_used\":%3,"
                          "\"devices_limit\":%4}")
        .arg(status, expire)
        .arg(used)
        .arg(limit)
        .toUtf8();
}

// The home screen's model over a signed-in state in virtual time.
struct HomeRig {
    // Has to outlive the model, which works with its state, clock and desktop, and is therefore
    // declared before it.
    World world;
    std::unique_ptr<HomeViewModel> home;

    // Stops short of starting, so that a test can still change preferences and answers. An empty
    // list leaves the cache key unset instead of storing an empty list.
    explicit HomeRig(const QStringList &servers = { kRiga })
    {
        if (!servers.isEmpty())
            world.prefs.setStringList(keys::serversCache, servers);
        world.http.answer("GET", kApi + "/servers/load", 200, "[]");
    }

    // Call it once, after the preparations and before the first use of home, which is null until
    // then.
    AppState &start()
    {
        auto &state = world.start();
        home = std::make_unique<HomeViewModel>(HomeContext { state, world.clock, world.desktop });
        return state;
    }
};

} // namespace

class HomeViewModelTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void statusBlockFollowsTheConnection()
    {
        HomeRig rig;
        auto &state = rig.start();
        QCOMPARE(rig.home->heading(), "Не подключено");
        QCOMPARE(rig.home->statusColor(), QColor(0x5B8CFF));
        QCOMPARE(rig.home->statusLine(), "Нажмите, чтобы подключиться");

        // Waiting for the engine's permission: no stage yet.
        rig.world.engine->permission.reset();
        // The attempt runs up to its first wait within this call, so the heading changes without
        // the clock moving. The task is kept to be awaited further down.
        auto waiting = state.startVpn();
        QCOMPARE(rig.home->heading(), "Подключение…");
        QCOMPARE(rig.home->statusColor(), QColor(0xE8B93C));
        QCOMPARE(rig.home->statusLine(), "Готовим подключение · нажмите, чтобы отменить");
        syncAwait(rig.world.clock, std::move(waiting));
        // That attempt failed; its sentence stays until the next start.
        QCOMPARE(rig.home->heading(), "Не подключено");
        QVERIFY(!rig.home->errorText().isEmpty());

        rig.world.engine->permission = true;
        rig.world.engine->connectTime = 5s;
        auto connecting = state.startVpn();
        // The old error goes when the new attempt starts, not when it succeeds.
        QVERIFY(rig.home->errorText().isEmpty());
        // One second into five, the tunnel stage is showing. Its line joins the stage, the
        // server's name and the hint about cancelling.
        rig.world.clock.advance(1s);
        QCOMPARE(rig.home->statusLine(),
            "Поднимаем туннель: " + state.activeServer()->displayName() + " · нажмите, чтобы отменить");
        syncAwait(rig.world.clock, std::move(connecting));
        QCOMPARE(rig.home->heading(), "Защищено");
        QCOMPARE(rig.home->statusColor(), QColor(0x2FD483));
    }

    void connectedLineNamesTheRouteMode_data()
    {
        QTest::addColumn<RouteMode>("mode");
        QTest::addColumn<QString>("line");
        QTest::addRow("smart") << RouteMode::smart << "Сервисы РФ идут минуя VPN";
        QTest::addRow("custom") << RouteMode::custom << "Выбранные приложения идут минуя VPN";
        QTest::addRow("off") << RouteMode::off << "Весь трафик идёт через VPN";
    }

    void connectedLineNamesTheRouteMode()
    {
        QFETCH(RouteMode, mode);
        QFETCH(QString, line);
        HomeRig rig;
        auto &state = rig.start();
        // The mode is set before connecting, so the line is read from a connection that was made
        // in that mode.
        syncAwait(rig.world.clock, state.setRouteMode(mode));
        syncAwait(rig.world.clock, state.startVpn());
        QCOMPARE(state.status(), VpnStatus::connected);
        QCOMPARE(rig.home->statusLine(), line);
    }

    // Amber is kept for the one case that needs attention: the mode is on, servers are known, and
    // none of them suits it. The caption depends on the switch alone.
    void whitelistSwitchLines_data()
    {
        QTest::addColumn<QStringList>("servers");
        QTest::addColumn<bool>("on");
        QTest::addColumn<QString>("line");
        QTest::addColumn<QColor>("color");
        QTest::addColumn<QString>("caption");
        const QColor grey(0x93A0BD);
        QTest::addRow("off") << QStringList { kRiga } << false << "Включайте, если сайты открываются только «из списка»"
                             << grey << "Сервер · автовыбор";
        QTest::addRow("on with bypass servers")
            << QStringList { kRiga, kChained } << true << "Сервер подбирается автоматически" << grey
            << "Сервер · обход белых списков";
        QTest::addRow("on without bypass servers")
            << QStringList { kRiga } << true << "Серверы для белых списков скоро появятся" << QColor(0xE8B93C)
            << "Сервер · обход белых списков";
        // Nothing known yet is no reason for the warning.
        QTest::addRow("on with no servers at all")
            << QStringList {} << true << "Сервер подбирается автоматически" << grey << "Сервер · обход белых списков";
    }

    void whitelistSwitchLines()
    {
        QFETCH(QStringList, servers);
        QFETCH(bool, on);
        QFETCH(QString, line);
        QFETCH(QColor, color);
        QFETCH(QString, caption);
        HomeRig rig(servers);
        // The switch is read back from preferences, so it has to be stored before the state
        // starts.
        rig.world.prefs.setBoolean(keys::whitelistMode, on);
        rig.start();
        QCOMPARE(rig.home->whitelistMode(), on);
        QCOMPARE(rig.home->whitelistTint(), on ? QColor(0x8B5BFF) : QColor(0x66739A));
        QCOMPARE(rig.home->whitelistLine(), line);
        QCOMPARE(rig.home->whitelistLineColor(), color);
        QCOMPARE(rig.home->serverCaption(), caption);
    }

    void switchingWhitelistModeStoresItAndReconnects()
    {
        HomeRig rig({ kRiga, kChained });
        auto &state = rig.start();
        syncAwait(rig.world.clock, state.startVpn());
        // With the mode off the plain server is used, although the other one is available as well.
        QCOMPARE(state.connectedServer()->link, kRiga);

        rig.home->setWhitelist(true);
        // Storing and the haptic happen within the call, while the reconnection needs the clock to
        // run.
        QCOMPARE(rig.world.prefs.boolean(keys::whitelistMode), std::optional<bool>(true));
        QCOMPARE(rig.world.desktop.haptics, 1);
        rig.world.clock.runUntilIdle();
        QCOMPARE(state.connectedServer()->link, kChained);
        // Setting what is already set does nothing.
        rig.home->setWhitelist(true);
        // The haptic count shows that the repeated call ended before doing anything the user could
        // feel.
        QCOMPARE(rig.world.desktop.haptics, 1);
    }

    void serverCardWithAndWithoutServers()
    {
        // With no server the card shows a placeholder name and a grey dash. The spinner stays off,
        // since nothing is being measured.
        HomeRig empty(QStringList {});
        empty.start();
        QVERIFY(!empty.home->hasServer());
        QCOMPARE(empty.home->serverName(), "Подбираем сервер…");
        QVERIFY(empty.home->serverVariant().isEmpty());
        QVERIFY(!empty.home->serverPingSpinner());
        QCOMPARE(empty.home->serverPingText(), "—");
        QCOMPARE(empty.home->serverPingColor(), QColor(0x66739A));

        HomeRig rig;
        // The two numbers are independent: 64 is the delay reported, and 200 ms is how long
        // measuring it takes in virtual time.
        rig.world.prober.scriptPing(kRiga, 64, 200ms);
        auto &state = rig.start();
        // The expected name and flag come from the same parser, so the test does not depend on how
        // they are formed from the link.
        const auto riga = VpnServer::tryParse(kRiga);
        QVERIFY(rig.home->hasServer());
        QCOMPARE(rig.home->serverName(), riga->displayName());
        QCOMPARE(rig.home->serverVariant(), "Reality");
        QCOMPARE(rig.home->serverFlag(), riga->flag());

        // Tapping the card measures unless the last pass is recent.
        rig.home->openServerSheet();
        QVERIFY(rig.home->serverPingSpinner());
        rig.world.clock.advance(200ms);
        QVERIFY(!rig.home->serverPingSpinner());
        QCOMPARE(rig.home->serverPingText(), "64 мс");
        QCOMPARE(rig.world.prober.pingCalls(kRiga), 1);
        // A minute later the last pass still counts as recent, so opening the sheet starts no
        // measurement and the call count stays at 1.
        rig.world.clock.advance(60s);
        rig.home->openServerSheet();
        QVERIFY(!state.measuring());
        QCOMPARE(rig.world.prober.pingCalls(kRiga), 1);

        // A stored choice is no longer the automatic one.
        syncAwait(rig.world.clock, state.selectServer(kRiga));
        QCOMPARE(rig.home->serverCaption(), "Сервер");
    }

    // Green is below 80 ms, amber from 80 to 179, and red from 180. The spinner needs both an
    // unknown delay and a running measurement, so a known value is not replaced while it is
    // measured again.
    void pingBadgeLooks_data()
    {
        QTest::addColumn<int>("delay"); // -1: no delay known
        QTest::addColumn<bool>("measuring");
        QTest::addColumn<bool>("spinner");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QColor>("color");
        const QColor green(0x2FD483), amber(0xE8B93C), red(0xFF6B6B), grey(0x66739A);
        QTest::addRow("79 ms is green") << 79 << false << false << "79 мс" << green;
        QTest::addRow("80 ms is amber") << 80 << false << false << "80 мс" << amber;
        QTest::addRow("179 ms is amber") << 179 << false << false << "179 мс" << amber;
        QTest::addRow("180 ms is red") << 180 << false << false << "180 мс" << red;
        QTest::addRow("0 ms is green") << 0 << false << false << "0 мс" << green;
        QTest::addRow("unknown is a grey dash") << -1 << false << false << "—" << grey;
        QTest::addRow("unknown while measuring spins") << -1 << true << true << "—" << grey;
        QTest::addRow("a known delay stays while measuring") << 120 << true << false << "120 мс" << amber;
    }

    void pingBadgeLooks()
    {
        QFETCH(int, delay);
        QFETCH(bool, measuring);
        // Zero is a real delay and shows as "0 мс", so an unknown one has to be an empty optional
        // rather than a number.
        const auto badge = PingBadge::of(delay < 0 ? std::nullopt : std::optional<int>(delay), measuring);
        QTEST(badge.spinner, "spinner");
        QTEST(badge.text, "text");
        QTEST(badge.color, "color");
    }

    // Only the largest whole unit is shown, rounded down: 25 hours is one day, and a minute short
    // of a day is 23 hours. Below an hour there is a phrase instead of a number, which also covers
    // zero.
    void timeLeft_data()
    {
        QTest::addColumn<qint64>("msecs");
        QTest::addColumn<QString>("text");
        // The 64-bit type matters: 30 days are 2,592,000,000 ms, more than a 32-bit int can hold.
        constexpr qint64 minute = 60 * 1000, hour = 60 * minute, day = 24 * hour;
        QTest::addRow("25 hours") << 25 * hour << "1 дн.";
        QTest::addRow("exactly a day") << day << "1 дн.";
        QTest::addRow("a minute short of a day") << day - minute << "23 ч.";
        QTest::addRow("30 days and change") << 30 * day + 5 * hour << "30 дн.";
        QTest::addRow("5 hours") << 5 * hour << "5 ч.";
        QTest::addRow("exactly an hour") << hour << "1 ч.";
        QTest::addRow("59 minutes") << 59 * minute << "меньше часа";
        QTest::addRow("nothing") << qint64(0) << "меньше часа";
    }

    void timeLeft()
    {
        QFETCH(qint64, msecs);
        QTEST(formatLeft(msecs), "text");
    }

    void subscriptionCard_data()
    {
        QTest::addColumn<QByteArray>("me");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("devices");
        QTest::addColumn<QString>("left");
        QTest::addColumn<QString>("button");
        // Expiry in seconds since the epoch, around the fake clock's start.
        const qint64 start = FakeClock().wallNow().toSecsSinceEpoch();
        const auto at = [start](qint64 hours) { return QString::number(start + hours * 3600); };
        QTest::addRow("active, 25 hours left") << meWith("active", at(25), 2, 3) << "Подписка активна"
                                               << "Устройств: 2 из 3"
                                               << "1 дн."
                                               << "Продлить подписку";
        // A limit of 0 means there is none, so the devices line is empty rather than "1 из 0".
        QTest::addRow("active without expiry or device limit") << meWith("active", "null", 1, 0) << "Подписка активна"
                                                               << ""
                                                               << ""
                                                               << "Продлить подписку";
        // The status and the date must both allow it. Here the status is active but the date is 36
        // hours past; in the next row the date is 17 days ahead but the status is not active. In
        // both the remaining time stays empty.
        QTest::addRow("expired by its date") << meWith("active", at(-36), 1, 3) << "Подписка не активна"
                                             << "Устройств: 1 из 3"
                                             << ""
                                             << "Оплатить подписку";
        QTest::addRow("inactive status") << meWith("expired", at(24 * 17), 0, 5) << "Подписка не активна"
                                         << "Устройств: 0 из 5"
                                         << ""
                                         << "Оплатить подписку";
    }

    void subscriptionCard()
    {
        QFETCH(QByteArray, me);
        HomeRig rig;
        // The account comes from the cache, so the card is filled right after starting, without a
        // request.
        rig.world.prefs.setString(keys::meCache, QString::fromUtf8(me));
        rig.start();
        QVERIFY(rig.home->hasAccount());
        QTEST(rig.home->subscriptionTitle(), "title");
        QCOMPARE(rig.home->subscriptionEmail(), "user@corvane.test");
        QTEST(rig.home->subscriptionDevices(), "devices");
        QTEST(rig.home->timeLeft(), "left");
        QTEST(rig.home->payLabel(), "button");
    }

    void paymentPageIsOnTheDomainInUse()
    {
        HomeRig rig;
        rig.start();
        rig.home->openPayment();
        // The page address is built from the domain the API is using, not from a fixed one.
        QCOMPARE(rig.world.desktop.openedUrls, QList<QUrl> { QUrl("https://corvane.test/#pay") });

        // After a failover the page follows the mirror.
        HomeRig moved;
        // A stored domain takes effect at the next start, so it is set before the state is
        // created.
        moved.world.prefs.setString(keys::apiDomain, "corvane-mirror.test");
        moved.start();
        QCOMPARE(moved.home->paymentUrl(), "https://corvane-mirror.test/#pay");
    }

    void pullToRefreshHoldsUntilTheAccountIsIn()
    {
        HomeRig rig;
        // The answer takes two seconds and contradicts the account known at the start, so the
        // moment it is applied is visible.
        rig.world.http.answer("GET", kApi + "/me", 200, meWith("expired", "null", 1, 3), {}, 2s);
        rig.start();
        QVERIFY(rig.home->subscriptionActive());
        rig.home->refresh();
        QVERIFY(rig.home->refreshing());
        // A second pull while one runs starts nothing new.
        rig.home->refresh();
        // Half of the two seconds: the request is still open and the indicator must stay.
        rig.world.clock.advance(1s);
        QVERIFY(rig.home->refreshing());
        rig.world.clock.advance(1s);
        // The indicator ends at the very moment the answer is due, and the new status is already
        // in place then.
        QVERIFY(!rig.home->refreshing());
        QVERIFY(!rig.home->subscriptionActive());
        QCOMPARE(rig.home->payLabel(), "Оплатить подписку");
        // Counted over the whole log, so it also rules out a request for the account made by
        // starting.
        int meRequests = 0;
        for (const auto &request : rig.world.http.requests)
            meRequests += request.url.path() == "/me" ? 1 : 0;
        QCOMPARE(meRequests, 1);
    }

    void announcementShowsUntilDismissed()
    {
        HomeRig rig;
        rig.world.http.answer("GET", kApi + "/announcements/current", 200,
            "{\"announcement\":{\"id\":7,\"title\":\"Новости\",\"body\":\"Текст\"}}");
        auto &state = rig.start();
        // Starting alone does not bring the announcement in. It appears once the load below has
        // been awaited.
        QVERIFY(!rig.home->hasAnnouncement());
        syncAwait(rig.world.clock, state.loadAnnouncement());
        QVERIFY(rig.home->hasAnnouncement());
        QCOMPARE(rig.home->announcementTitle(), "Новости");
        QCOMPARE(rig.home->announcementBody(), "Текст");
        // Dismissal takes effect within the call, without waiting for the clock.
        rig.home->dismissAnnouncement();
        QVERIFY(!rig.home->hasAnnouncement());
    }
};

// The model's colours are plain values, so no GUI application is needed to compare them.
QTEST_GUILESS_MAIN(HomeViewModelTest)
#include "tst_home_view_model.moc"
