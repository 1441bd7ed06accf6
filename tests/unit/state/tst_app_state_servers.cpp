/*
 * Drives AppState's server list, ping measurement, load figures and subscription refresh against a
 * scripted world of preferences, HTTP, prober, engine and clock. Each test seeds a fresh world,
 * calls start(), lets coroutines run on virtual time through clock.advance() or syncAwait(), and
 * then compares AppState's getters with the preferences and the fakes' call counts. What a test
 * puts into the caches must be there before start(), since that is when they are restored. Later
 * script or answer calls replace the earlier ones and affect only the passes that follow.
 */
#include "app_state_world.h"
#include "sync_await.h"

#include <QSignalSpy>
#include <QTest>

using namespace corvane;
using namespace corvane::test;

namespace {

const QString kSub = QStringLiteral("https://sub.corvane.test/sub/abc");
const QString kFast
    = QStringLiteral("vless://11111111-2222-3333-4444-555555555555@127.0.0.21:443?security=reality&sni=cam.test#Рига");
const QString kSlow
    = QStringLiteral("vless://11111111-2222-3333-4444-555555555555@127.0.0.22:443?security=reality&sni=cam.test#Вена");
const QString kChained = QStringLiteral("vless://11111111-2222-3333-4444-555555555555@127.0.0.23:443#Москва › Рига");

// Two main servers and a chained one, known from the cache.
struct ServersWorld : World {
    ServersWorld()
    {
        // The order matters to the tests: servers().first() is expected to be kFast. kChained goes
        // into the cache as an equal entry, and AppState itself sorts it out of the main servers.
        prefs.setStringList(keys::serversCache, { kFast, kSlow, kChained });
        http.answer("GET", kApi + "/servers/load", 200, "[]");
        // The second number is the ping reported, the third how long the probe takes to report it.
        // The durations are spread out so that a test can stop the clock between two results.
        prober.scriptPing(kFast, 40, 100ms);
        prober.scriptPing(kSlow, 120, 300ms);
        prober.scriptPing(kChained, 70, 200ms);
    }
};

} // namespace

class AppStateServersTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void cachesAreRestoredAtStart()
    {
        ServersWorld world;
        // Covers each kind of cached value: 87.4 is restored as the integer 87, null as a known
        // but unreachable server, and the text "x" is dropped without spoiling the other entries.
        world.prefs.setString(
            keys::pingsCache, QStringLiteral("{\"%1\":87.4,\"%2\":null,\"gone\":5,\"bad\":\"x\"}").arg(kFast, kSlow));
        world.prefs.setString(keys::selectedServer, kChained);
        auto &state = world.start();
        QCOMPARE(state.servers().size(), 3);
        QCOMPARE(state.mainServers().size(), 2);
        QCOMPARE(state.whitelistServers().size(), 1);
        QCOMPARE(state.pings().value(kFast), std::optional<int>(87));
        // value() also gives an empty optional for a key that is absent, so contains() is needed
        // to tell "measured, unreachable" from "never measured".
        QVERIFY(state.pings().contains(kSlow) && !state.pings().value(kSlow));
        QVERIFY(!state.pings().contains("bad"));
        // A chained server is never the user's own choice.
        QVERIFY(!state.selectedServerUrl());
        QVERIFY(state.autoServer());
        // With no usable manual choice the automatic one decides: kFast has 87 and kSlow has no
        // ping, so kFast wins.
        QCOMPARE(state.activeServer()->link, kFast);

        ServersWorld broken;
        // Text that is not JSON must cost only the cached pings, not the start.
        broken.prefs.setString(keys::pingsCache, QStringLiteral("{not json"));
        QVERIFY(broken.start().pings().isEmpty());
    }

    void aPassAppliesResultsAsTheyArriveAndStoresThem()
    {
        ServersWorld world;
        auto &state = world.start();
        // The task is kept rather than awaited: it runs up to its first suspension at once, so
        // measuring() is already true while no result has arrived.
        auto pass = state.measurePings();
        QVERIFY(state.measuring());
        // 150 ms lies between kFast's answer at 100 ms and kSlow's at 300 ms, so exactly one of
        // the two may be visible now.
        world.clock.advance(150ms);
        QCOMPARE(state.pings().value(kFast), std::optional<int>(40));
        QVERIFY(!state.pings().contains(kSlow));
        syncAwait(world.clock, std::move(pass));
        QVERIFY(!state.measuring());
        QCOMPARE(state.pings().value(kSlow), std::optional<int>(120));
        const QString cached = world.prefs.string(keys::pingsCache).value_or(QString());
        QVERIFY2(cached.contains("127.0.0.22") && cached.contains("120"), qPrintable(cached));
    }

    void passesAreRateLimited()
    {
        ServersWorld world;
        world.prober.scriptRealCheck(kFast, true);
        auto &state = world.start();
        syncAwait(world.clock, state.measurePings());
        QCOMPARE(world.prober.pingCalls(kFast), 1);
        // 60 s is short of the 120 s that an unforced pass needs, yet long enough for the next
        // real-traffic check, so the forced pass below raises both counters to 2.
        world.clock.advance(60s);
        syncAwait(world.clock, state.measurePings(false));
        QCOMPARE(world.prober.pingCalls(kFast), 1); // unforced within 120 s
        syncAwait(world.clock, state.measurePings(true));
        QCOMPARE(world.prober.pingCalls(kFast), 2); // forced always runs
        // The real-traffic check runs at most once a minute per server.
        QCOMPARE(world.prober.realCheckCalls(kFast), 2);
        // Forced again with hardly any virtual time gone: the ping is repeated, while the real
        // check stays at 2 because its own limit ignores forcing.
        syncAwait(world.clock, state.measurePings(true));
        QCOMPARE(world.prober.pingCalls(kFast), 3);
        QCOMPARE(world.prober.realCheckCalls(kFast), 2);
        // Overlapping passes: the second returns at once.
        auto first = state.measurePings(true);
        // This await ends while the first pass is still measuring, which shows that it neither
        // joined nor waited for it. The final count of 4 shows that it sent no ping of its own.
        syncAwait(world.clock, state.measurePings(true));
        QVERIFY(state.measuring());
        syncAwait(world.clock, std::move(first));
        QCOMPARE(world.prober.pingCalls(kFast), 4);
    }

    void quietPassesNotifyOnlyOnChange()
    {
        ServersWorld world;
        auto &state = world.start();
        syncAwait(world.clock, state.measurePings());
        // Attached after the first pass, so that the signals of the initial results are not
        // counted.
        QSignalSpy changed(&state, &AppState::changed);
        syncAwait(world.clock, state.measurePings(true, true));
        QCOMPARE(changed.count(), 1); // only the end of the pass
        // One result now differs, 95 instead of 120, which adds one signal to the one that ends
        // the pass: 2 in all. The unchanged servers add none.
        world.prober.scriptPing(kSlow, 95);
        changed.clear();
        syncAwait(world.clock, state.measurePings(true, true));
        QCOMPARE(changed.count(), 2);
        QCOMPARE(state.pings().value(kSlow), std::optional<int>(95));
    }

    void aFailedRealCheckCountsAsUnreachable()
    {
        ServersWorld world;
        world.prober.scriptRealCheck(kFast, false);
        world.prober.scriptRealCheck(kSlow, true);
        auto &state = world.start();
        // kFast answers its ping in 40 ms but carries no traffic, so its ping is stored as empty.
        // The choice then falls on kSlow at 120, not on kChained at 70, because a chained server
        // is not picked automatically.
        syncAwait(world.clock, state.measurePings());
        QVERIFY(state.pings().contains(kFast) && !state.pings().value(kFast));
        QVERIFY(state.realFailed(state.servers().first()));
        QCOMPARE(state.activeServer()->link, kSlow);
    }

    void aPassEndingBehindARaisedTunnelStoresNothing()
    {
        ServersWorld world;
        auto &state = world.start();
        world.engine->tunnelActive = true;
        // The slowest ping takes 300 ms, so with a connect time of 1 s the pass ends while the
        // connection is still being made. Its results would describe the path through the tunnel
        // and must be dropped.
        world.engine->connectTime = 1s;
        auto pass = state.measurePings();
        auto connecting = state.startVpn(); // the tunnel adapter is up from here on
        syncAwait(world.clock, std::move(pass));
        syncAwait(world.clock, std::move(connecting));
        QVERIFY(!world.prefs.contains(keys::pingsCache));
        QVERIFY(state.pings().isEmpty());
        // And no new pass starts while the tunnel carries the traffic.
        syncAwait(world.clock, state.measurePings());
        // Still the single ping of the first pass.
        QCOMPARE(world.prober.pingCalls(kFast), 1);
    }

    void loadsAreFetchedAtMostOnceAMinuteAndKeptWhenEmpty()
    {
        ServersWorld world;
        world.http.answer("GET", kApi + "/servers/load", 200, "[{\"host\":\"127.0.0.21\",\"load\":0.9},{\"host\":\"127.0.0.22\",\"load\":0.1}]");
        auto &state = world.start();
        syncAwait(world.clock, state.measurePings());
        QCOMPARE(state.loads().value("127.0.0.22"), 0.1);
        // Set before the forced pass below, which falls within the minute and so does not ask.
        // Only the pass after 61 s receives the empty list.
        world.http.answer("GET", kApi + "/servers/load", 200, "[]");
        syncAwait(world.clock, state.measurePings(true));
        world.clock.advance(61s);
        syncAwait(world.clock, state.measurePings(true));
        QCOMPARE(state.loads().size(), 2); // an empty answer keeps the old loads
        int asked = 0;
        for (const auto &request : world.http.requests)
            asked += request.url.path() == "/servers/load" ? 1 : 0;
        // Three passes ran but only two asked: the first, and the one after the minute had gone
        // by.
        QCOMPARE(asked, 2);
    }

    void refreshSubscriptionReplacesTheListOnlyWithSomethingUsable()
    {
        ServersWorld world;
        // A subscription body is the Base64 form of the link list, here with one link, so success
        // shrinks the cached three servers to one.
        world.http.answer("GET", kSub, 200, kSlow.toUtf8().toBase64());
        auto &state = world.start();
        QVERIFY(syncAwait(world.clock, state.refreshSubscription()));
        QCOMPARE(state.servers().size(), 1);
        QCOMPARE(world.prefs.stringList(keys::serversCache), QStringList { kSlow });

        // Decodes properly but holds no link of a supported kind. Accepting it would leave the
        // user with an empty list, so the refresh reports false and keeps the old one.
        world.http.answer("GET", kSub, 200, QByteArray("trojan://x@127.0.0.1:1").toBase64());
        QVERIFY(!syncAwait(world.clock, state.refreshSubscription()));
        QCOMPARE(state.servers().size(), 1);
        world.http.answer("GET", kSub, 500, "");
        QVERIFY(!syncAwait(world.clock, state.refreshSubscription()));
        QCOMPARE(state.servers().first().link, kSlow);
    }
};

QTEST_GUILESS_MAIN(AppStateServersTest)
#include "tst_app_state_servers.moc"
