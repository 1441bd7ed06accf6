/*
 * Drives AppState through starting, stopping, signing out and changing settings or servers, and
 * checks both what it shows the user and what it asks of the engine. A test builds its own
 * ConnectionWorld, scripts the stored preferences and HTTP answers before start(), then sets the
 * engine's behaviour and calls the state's operations. Time comes from world.clock: syncAwait()
 * runs an operation to its end, while advance() stops in the middle of one so that a test can
 * interfere. The order of entries in engine->calls is then compared to prove that connects and
 * teardowns did not overlap.
 */
#include "app_state_world.h"
#include "sync_await.h"

#include <QSignalSpy>
#include <QTest>

using namespace corvane;
using namespace corvane::test;

namespace {

// Must stay equal to subscription_url in inactiveMe(), because the scripted subscription answers
// are registered under this address.
const QString kSub = QStringLiteral("https://sub.corvane.test/sub/abc");
// The recorded engine calls contain the whole link, so the different hosts and names show which
// server was tried. Amsterdam comes first in the cache and in the subscription, which makes it the
// expected first candidate.
const QString kAmsterdam = QStringLiteral(
    "vless://11111111-2222-3333-4444-555555555555@127.0.0.11:443?security=reality&sni=cam.test#Амстердам");
const QString kFrankfurt = QStringLiteral(
    "vless://11111111-2222-3333-4444-555555555555@127.0.0.12:443?security=reality&sni=cam.test#Франкфурт");

// An account whose subscription has expired. As the cached account it forces a start to ask the
// service; as the answer to /me it makes that check refuse the connection.
QByteArray inactiveMe()
{
    return "{\"email\":\"a@corvane.test\",\"status\":\"expired\",\"expire\":null,"
           "\"subscription_url\":\"https://sub.corvane.test/sub/abc\",\"devices_used\":1,\"devices_limit\":3}";
}

// A signed-in user with an active cached account and two known servers.
struct ConnectionWorld : World {
    // With withServers false nothing is cached, so a start has to fetch the subscription before it
    // has a server to try. The body is the links joined by newlines and encoded as base64. Tests
    // that register another answer for kSub rely on the later one taking effect.
    explicit ConnectionWorld(bool withServers = true)
    {
        if (withServers)
            prefs.setStringList(keys::serversCache, { kAmsterdam, kFrankfurt });
        http.answer("GET", kSub, 200, (kAmsterdam + "\n" + kFrankfurt).toUtf8().toBase64());
    }

    // filter() matches substrings, so the trailing space matters: without it "disconnect" and
    // "disconnected" would match too. The result keeps call order, so first() and last() are the
    // earliest and latest connects.
    QStringList engineConnects() const { return engine->calls.filter(QStringLiteral("connect ")); }
    // count() compares whole entries, so "disconnected", the end of a teardown, is not included.
    // The number is that of teardowns begun.
    int engineDisconnects() const { return int(engine->calls.count(QStringLiteral("disconnect"))); }
};

} // namespace

// Qt Test runs each private slot as a test, and a slot ending in _data supplies the rows for the
// slot of the same name. The worlds are local variables, so no state passes from one test or row
// to the next.
class AppStateConnectionTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void connectsToTheFirstCandidateAndKeepsInSync()
    {
        ConnectionWorld world;
        auto &state = world.start();
        syncAwait(world.clock, state.startVpn());
        // A failing QCOMPARE returns from the test, so connectedServer() is dereferenced below
        // only once the status is known to be connected.
        QCOMPARE(state.status(), VpnStatus::connected);
        QCOMPARE(state.connectedServer()->link, kAmsterdam);
        // With nothing stored, the engine is told bypassRu=1 and given an empty app list; the
        // tests of setting changes compare against this same format.
        QCOMPARE(world.engineConnects(), QStringList { "connect " + kAmsterdam + " bypassRu=1 apps=" });
        QVERIFY(!state.lastError());
        QVERIFY(state.stageText().isEmpty());
        QCOMPARE(state.busy(), 0);

        // Connected: the engine's own status is refreshed every 3 seconds.
        world.engine->calls.clear();
        // Nine seconds hold exactly three refreshes, at 3, 6 and 9 s. The calls were cleared first
        // so that those made while connecting do not count.
        world.clock.advance(9s);
        QCOMPARE(world.engine->calls.count("refreshStatus"), 3);
        syncAwait(world.clock, state.stopVpn());
        // A stop leaves a status refresh behind it. Letting that finish before clearing the list
        // means that any call seen in the next 9 s could only come from polling that did not end.
        world.clock.runUntilIdle();
        world.engine->calls.clear();
        world.clock.advance(9s);
        QVERIFY(world.engine->calls.isEmpty());
    }

    // signedIn is the expected isAuthorized() after the failed attempt. Only a 401 ends the
    // session; a network failure, a 500 or an expired subscription must leave the user signed in.
    void failedAttempts_data()
    {
        QTest::addColumn<QString>("scenario");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("signedIn");
        QTest::addRow("permission refused") << "refuse"
                                            << "Нужно разрешить VPN-подключение — нажмите ещё раз" << true;
        QTest::addRow("permission never given") << "silent"
                                                << "Нужно разрешить VPN-подключение — нажмите ещё раз" << true;
        QTest::addRow("account check without network") << "me-down"
                                                       << "Нет связи с сервером — проверьте интернет" << true;
        QTest::addRow("account check answered 500") << "me-500"
                                                    << "Не удалось проверить подписку — попробуйте ещё раз" << true;
        QTest::addRow("account check answered 401") << "me-401"
                                                    << "Сессия истекла — войдите заново" << false;
        QTest::addRow("subscription not active") << "me-inactive"
                                                 << "Подписка не активна — продлите её, чтобы подключиться" << true;
        QTest::addRow("no link parses") << "no-links"
                                        << "Сервер не вернул конфигурацию" << true;
        QTest::addRow("subscription fetch fails with its own words") << "sub-500"
                                                                     << "Не удалось получить конфигурацию" << true;
        QTest::addRow("engine fails") << "engine"
                                      << "Не удалось подключиться — нажмите ещё раз" << true;
        QTest::addRow("engine never completes") << "engine-hang"
                                                << "Не удалось подключиться — нажмите ещё раз" << true;
        QTest::addRow("tunnel adapter never appears") << "no-tun"
                                                      << "Не удалось подключиться — нажмите ещё раз" << true;
    }
    void failedAttempts()
    {
        QFETCH(QString, scenario);
        QFETCH(QString, message);
        QFETCH(bool, signedIn);
        // With cached servers a start does not wait for the subscription, so "no-links" and
        // "sub-500" would carry on with the cached links instead of failing. These scenarios
        // therefore begin with an empty cache.
        const bool needsFetch = scenario.startsWith("me-") || scenario == "no-links" || scenario == "sub-500";
        ConnectionWorld world(!needsFetch);
        if (scenario.startsWith("me-")) {
            // Without a usable cached account the attempt asks the service.
            world.prefs.setString(keys::meCache, QString::fromUtf8(inactiveMe()));
        }
        if (scenario == "me-down") {
            // Every domain has to fail: if one were left out, an attempt that moves on to the next
            // domain could get through and the expected message would not appear.
            for (const auto &domain : world.service.domains)
                world.http.fail("GET", "https://api." + domain + "/me", HttpError::Kind::connection);
        }
        if (scenario == "me-500")
            world.http.answer("GET", kApi + "/me", 500, "{}");
        if (scenario == "me-401")
            world.http.answer("GET", kApi + "/me", 401, "{\"detail\":\"expired\"}");
        if (scenario == "me-inactive")
            world.http.answer("GET", kApi + "/me", 200, inactiveMe());
        world.http.answer("POST", kApi + "/auth/logout", 200, "{}");
        // The answer is a valid 200 with valid base64, but neither line yields a usable server.
        // The attempt must report a missing configuration, not a failed fetch.
        if (scenario == "no-links")
            world.http.answer("GET", kSub, 200, QByteArray("trojan://x@127.0.0.1:1\nnot a link\n").toBase64());
        if (scenario == "sub-500")
            world.http.answer("GET", kSub, 500, "");
        auto &state = world.start();
        // The permission has three states: granted, refused (false) and not answered at all
        // (reset). The last one has to end through a time limit, since no reply ever comes.
        if (scenario == "refuse")
            world.engine->permission = false;
        if (scenario == "silent")
            world.engine->permission.reset();
        if (scenario == "engine")
            world.engine->connectFailure = QStringLiteral("VPN-ядро не запустилось");
        if (scenario == "engine-hang")
            world.engine->connectTime = 1h;
        if (scenario == "no-tun")
            world.engine->noTunnelId = 0;

        // Time is read from the world's clock in milliseconds, so the durations below are exact
        // and the test itself does not wait. The 10 minute limit leaves room for the longest
        // expected wait, 2 minutes, yet is far below the engine's 1 hour connect, so "engine-hang"
        // passes only if the attempt cuts the connect short.
        const qint64 started = world.clock.now();
        syncAwait(world.clock, state.startVpn(), 10min);
        QCOMPARE(state.status(), VpnStatus::disconnected);
        QCOMPARE(state.lastError().value_or("(none)"), message);
        QVERIFY(!state.connectedServer());
        QVERIFY(state.stageText().isEmpty());
        QCOMPARE(state.isAuthorized(), signedIn);
        // Every failed attempt leaves the engine torn down.
        QCOMPARE(world.engine->calls.last(), QStringLiteral("disconnected"));
        // The time covers the whole attempt, cleanup included. Exact equality therefore means that
        // nothing besides the limit itself took time: 120 s for the permission and 25 s for the
        // connect. The wait for the tunnel adapter is 15 s and is given up to 200 ms of slack.
        const qint64 took = world.clock.now() - started;
        if (scenario == "silent")
            QCOMPARE(took, 120000);
        if (scenario == "engine-hang")
            QCOMPARE(took, 25000);
        if (scenario == "no-tun")
            QVERIFY2(took >= 15000 && took < 15200, qPrintable(QString::number(took)));
    }

    void anEngineMessageShowsWhileTheFailedTryIsCleanedUp()
    {
        ConnectionWorld world;
        auto &state = world.start();
        world.engine->connectFailure = QStringLiteral("VPN-ядро не запустилось");
        // The slow teardown opens a window to look into. The connect fails early, so at 1 s the
        // cleanup is still running: the engine's own words are shown and the status is still
        // connecting. When the attempt ends, the general message replaces them.
        world.engine->disconnectTime = 2s;
        auto attempt = state.startVpn();
        world.clock.advance(1s);
        QCOMPARE(state.lastError(), QStringLiteral("VPN-ядро не запустилось"));
        QCOMPARE(state.status(), VpnStatus::connecting);
        syncAwait(world.clock, std::move(attempt));
        QCOMPARE(state.lastError(), QStringLiteral("Не удалось подключиться — нажмите ещё раз"));
    }

    void aConnectionWithSomethingToDoSaysSo()
    {
        ConnectionWorld world;
        auto &state = world.start();
        world.engine->connectNotice = QStringLiteral("укажите в программах прокси 127.0.0.1:10809");
        syncAwait(world.clock, state.startVpn());
        QCOMPARE(state.status(), VpnStatus::connected);
        // lastError() also carries a notice from a successful connect, so a value there does not
        // by itself mean failure; the status has to be read with it. Stopping clears the notice.
        QCOMPARE(state.lastError(), world.engine->connectNotice);
        syncAwait(world.clock, state.stopVpn());
        QVERIFY(!state.lastError());
    }

    void stopWhileConnectingWinsAtOnce()
    {
        ConnectionWorld world;
        auto &state = world.start();
        world.engine->connectTime = 5s;
        // The attempt is kept and not awaited, so the test can act 1 s into a 5 s connect. It is
        // awaited further down so that it has finished before the world is destroyed.
        auto attempt = state.startVpn();
        world.clock.advance(1s);
        QCOMPARE(state.status(), VpnStatus::connecting);
        QVERIFY(state.stageText().startsWith("Поднимаем туннель: "));

        // The clock does not move between this call and the next check, so the status must change
        // within stopVpn() itself and not after the engine's teardown.
        auto stop = state.stopVpn();
        QCOMPARE(state.status(), VpnStatus::disconnected); // shown at once
        syncAwait(world.clock, std::move(stop));
        syncAwait(world.clock, std::move(attempt));
        // Runs the work that follows the stop, which adds the final "refreshStatus" to the
        // sequence compared below.
        world.clock.runUntilIdle();
        QCOMPARE(state.status(), VpnStatus::disconnected);
        QVERIFY(!state.lastError());
        // The running connect gave up when told, and only then was the
        // engine torn down: nothing overlapped, nothing waited it out.
        QCOMPARE(world.engine->calls.mid(world.engine->calls.indexOf(world.engineConnects().first())),
            (QStringList { world.engineConnects().first(), "abandonConnect", "abandoned", "disconnect",
                "disconnected", "refreshStatus" }));
    }

    void onlyTheLastOfQuickPressesCounts()
    {
        ConnectionWorld world;
        auto &state = world.start();
        world.engine->connectTime = 3s;
        QSignalSpy changed(&state, &AppState::changed);
        QList<VpnStatus> seen;
        // changed is emitted for more than the status, so repeats are dropped and the list holds
        // only transitions. That lets the count of connected below mean the number of times it was
        // entered.
        connect(&state, &AppState::changed, &state, [&] {
            if (seen.isEmpty() || seen.last() != state.status())
                seen << state.status();
        });

        auto first = state.startVpn();
        // Half a second into a 3 s connect, the stop and the second start follow each other with
        // no time between them. The first connect must be given up and the second completed, which
        // gives two engine connects but a single change to connected.
        world.clock.advance(500ms);
        auto stop = state.stopVpn();
        auto second = state.startVpn();
        syncAwait(world.clock, std::move(second));
        syncAwait(world.clock, std::move(first));
        syncAwait(world.clock, std::move(stop));
        QCOMPARE(state.status(), VpnStatus::connected);
        QCOMPARE(seen.count(VpnStatus::connected), 1); // the first success was not shown
        QCOMPARE(seen.last(), VpnStatus::connected);
        QCOMPARE(world.engineConnects().size(), 2);
        QCOMPARE(state.busy(), 0);
    }

    void signOutDuringConnectingGoesToTheLoginScreen()
    {
        ConnectionWorld world;
        // Here the sign-out comes from the service, not from logout(). The inactive cached account
        // makes the start ask /me, and the 401 answer ends the session before any engine connect.
        world.prefs.setString(keys::meCache, QString::fromUtf8(inactiveMe()));
        world.http.answer("GET", kApi + "/me", 401, "{\"detail\":\"expired\"}");
        world.http.answer("POST", kApi + "/auth/logout", 200, "{}");
        auto &state = world.start();
        // Proves that the session was valid after loading, so the loss of it checked below was
        // caused by the attempt.
        QVERIFY(state.isAuthorized());
        syncAwait(world.clock, state.startVpn());
        QVERIFY(!state.isAuthorized());
        QVERIFY(!state.account());
        QVERIFY(world.engineConnects().isEmpty());
    }

    // Signing out ends the connection whatever state it is in, before the
    // token goes; the login screen has no ring to stop a tunnel behind it.
    void signOutEndsTheConnection_data()
    {
        QTest::addColumn<QString>("when");
        QTest::addRow("while the subscription is fetched") << "prepare";
        QTest::addRow("while the engine connects") << "try";
        QTest::addRow("while connected") << "connected";
        QTest::addRow("while connected, the switch-off failing") << "switch-off fails";
        QTest::addRow("a 401 from the account refresh while connected") << "refresh 401";
    }
    void signOutEndsTheConnection()
    {
        QFETCH(QString, when);
        // Only "prepare" starts without cached servers and so has to wait for the subscription,
        // which is delayed by 3 s on the next line. The other rows go straight to the engine and
        // the delay does not hold them.
        ConnectionWorld world(when != "prepare");
        world.http.answer("GET", kSub, 200, (kAmsterdam + "\n" + kFrankfurt).toUtf8().toBase64(), {}, 3s);
        world.http.answer("POST", kApi + "/auth/logout", 200, "{}");
        // The cached account is active here, so the start does not ask /me; the 401 is met only by
        // the explicit refreshAccount() below.
        if (when == "refresh 401")
            world.http.answer("GET", kApi + "/me", 401, "{\"detail\":\"Сессия закрыта\"}");
        auto &state = world.start();
        world.engine->connectTime = 5s;
        // This row shares all the checks below: a failing switch-off must neither keep the user
        // signed in nor leave its message on the login screen.
        if (when == "switch-off fails")
            world.engine->disconnectFailure = QStringLiteral("reg не запустился");

        auto attempt = state.startVpn();
        // One second falls inside the 3 s fetch of "prepare" and inside the 5 s connect of "try".
        // Six seconds is past the connect, so the other rows are connected by then.
        world.clock.advance(when == "try" || when == "prepare" ? 1s : 6s);
        QCOMPARE(state.status(), when == "try" || when == "prepare" ? VpnStatus::connecting : VpnStatus::connected);
        if (when == "refresh 401")
            syncAwait(world.clock, state.refreshAccount());
        else
            syncAwait(world.clock, state.logout());
        syncAwait(world.clock, std::move(attempt));
        // An extra minute gives a late connect, a retry or a repeated stop time to show up before
        // the final state is checked.
        world.clock.advance(1min);

        QVERIFY(!state.isAuthorized());
        QCOMPARE(state.status(), VpnStatus::disconnected);
        QCOMPARE(world.engine->status(), VpnStatus::disconnected);
        const QStringList connects = world.engineConnects();
        // "prepare" is stopped before a server is known, so the engine is never asked to connect.
        // In the other rows one connect and no more proves that signing out was not followed by a
        // retry.
        QCOMPARE(connects.size(), when == "prepare" ? 0 : 1);
        if (!connects.isEmpty())
            QVERIFY(world.engine->calls.lastIndexOf("disconnected") > world.engine->calls.indexOf(connects.first()));
        // For a 401 during a refresh the service's own detail text is shown, while a sign-out by
        // the user leaves no message.
        QCOMPARE(state.lastError().value_or("(none)"), when == "refresh 401" ? "Сессия закрыта" : "(none)");
    }

    // A connect that outlives its 25 s is not left to bring the tunnel up
    // later: the sequence makes it give up, or waits it out, and tears down
    // before anything else of the chain runs.
    void aConnectPastItsLimitEndsDisconnected_data()
    {
        // engineCalls lists what must follow the connect. The rows differ in "abandoned", which
        // appears only when the engine gives up; otherwise the teardown has to wait for the
        // connect to finish by itself.
        QTest::addColumn<bool>("abandonable");
        QTest::addColumn<QStringList>("engineCalls");
        QTest::addRow("an engine that gives up when told")
            << true
            << QStringList { "abandonConnect", "abandoned", "disconnect", "disconnected", "disconnect",
                   "disconnected" };
        QTest::addRow("an engine that connects after 30 s anyway")
            << false << QStringList { "abandonConnect", "disconnect", "disconnected", "disconnect", "disconnected" };
    }
    void aConnectPastItsLimitEndsDisconnected()
    {
        QFETCH(bool, abandonable);
        QFETCH(QStringList, engineCalls);
        ConnectionWorld world;
        auto &state = world.start();
        // Five seconds longer than the 25 s limit, so an engine that cannot be abandoned reports
        // success at 30 s, after the attempt has already been judged a failure.
        world.engine->connectTime = 30s;
        world.engine->abandonable = abandonable;
        // Listens to the engine's own stream and not to AppState, which could hide a late success
        // from the user while the tunnel was in fact up.
        QList<VpnStatus> engineSaw;
        connect(&world.engine->statusStream(), &VpnStatusStream::changed, &state,
            [&](VpnStatus status) { engineSaw << status; });

        auto attempt = state.startVpn();
        world.clock.advance(24s);
        QCOMPARE(state.status(), VpnStatus::connecting);
        // The limit must exceed 30 s, because with an engine that cannot be abandoned the attempt
        // lasts until the connect has finished and been torn down.
        syncAwait(world.clock, std::move(attempt), 1min);
        QCOMPARE(state.lastError(), QStringLiteral("Не удалось подключиться — нажмите ещё раз"));
        QCOMPARE(state.status(), VpnStatus::disconnected);
        QCOMPARE(world.engine->status(), VpnStatus::disconnected);
        const QStringList calls = world.engine->calls;
        // The +1 skips the connect entry itself, leaving just the calls that came after it.
        QCOMPARE(calls.mid(calls.indexOf(world.engineConnects().first()) + 1), engineCalls);
        // The late success, if any, came before the teardown, never after.
        QCOMPARE(engineSaw.last(), VpnStatus::disconnected);
    }

    // A drop check that began before a stop and a new start does not judge
    // the new connection by the old look.
    void aDropCheckOutlivedByANewStartLeavesItAlone()
    {
        ConnectionWorld world;
        auto &state = world.start();
        syncAwait(world.clock, state.startVpn());
        // Makes the look that checks a reported drop last 2 s. At 1300 ms it is still under way,
        // so its result arrives only after the stop and the new start below.
        world.engine->refreshTime = 2s;
        world.engine->report(VpnStatus::disconnected);
        world.clock.advance(1300ms); // the check is now looking again

        QList<VpnStatus> seen;
        connect(&state, &AppState::changed, &state, [&] { seen << state.status(); });
        world.engine->connectTime = 2s;
        auto stop = state.stopVpn();
        auto start = state.startVpn();
        syncAwait(world.clock, std::move(start));
        syncAwait(world.clock, std::move(stop));
        world.clock.advance(10s);
        QCOMPARE(state.status(), VpnStatus::connected);
        // The stop rightly shows disconnected, so counting begins at the first connecting. From
        // there on a disconnected would mean that the old check had judged the new connection.
        QCOMPARE(seen.mid(seen.indexOf(VpnStatus::connecting)).count(VpnStatus::disconnected), 0);
        // Still believed to be the user's connection: a later drop is checked.
        world.engine->refreshedStatus = VpnStatus::connected;
        world.engine->report(VpnStatus::disconnected);
        world.clock.advance(5s);
        QCOMPARE(state.status(), VpnStatus::connected);
    }

    void withNoKnownServersTheSubscriptionIsFetchedFirst()
    {
        ConnectionWorld world(false);
        auto &state = world.start();
        QVERIFY(state.servers().isEmpty());
        syncAwait(world.clock, state.startVpn());
        QCOMPARE(state.status(), VpnStatus::connected);
        // The fetched links must be stored in the subscription's order as well as used, so that
        // the next start finds them without a fetch.
        QCOMPARE(world.prefs.stringList(keys::serversCache), (QStringList { kAmsterdam, kFrankfurt }));
        QCOMPARE(state.servers().size(), 2);
    }

    void withKnownServersTheRefreshDoesNotHoldTheConnection()
    {
        ConnectionWorld world;
        world.http.neverAnswer("GET", kSub);
        auto &state = world.start();
        // The subscription never answers, so finishing within 1 s proves that the connection does
        // not wait for it.
        syncAwait(world.clock, state.startVpn(), 1s);
        QCOMPARE(state.status(), VpnStatus::connected);
    }

    void aTransientDropNeverLeavesConnected()
    {
        ConnectionWorld world;
        auto &state = world.start();
        syncAwait(world.clock, state.startVpn());
        QList<VpnStatus> seen;
        connect(&state, &AppState::changed, &state, [&] { seen << state.status(); });

        // A reported drop is checked by asking for the status again. Here the second look finds
        // the tunnel up, so the report is ignored and disconnected must not appear even briefly;
        // in the second half the look confirms the drop and the connection is given up.
        world.engine->refreshedStatus = VpnStatus::connected;
        world.engine->report(VpnStatus::disconnected);
        world.clock.advance(5s);
        QVERIFY(!seen.contains(VpnStatus::disconnected));
        QCOMPARE(state.status(), VpnStatus::connected);

        world.engine->refreshedStatus = VpnStatus::disconnected;
        world.engine->report(VpnStatus::disconnected);
        world.clock.advance(5s);
        QCOMPARE(state.status(), VpnStatus::disconnected);
        QVERIFY(!state.connectedServer());
    }

    void aTunnelThatWillNotGoDownIsStoppedFourTimesAtMost()
    {
        ConnectionWorld world;
        auto &state = world.start();
        syncAwait(world.clock, state.startVpn());
        // The platform keeps finding the tunnel up.
        world.engine->refreshedStatus = VpnStatus::connected;
        syncAwait(world.clock, state.stopVpn());
        world.clock.advance(1min);
        // One teardown for the user's stop and four repetitions while the engine still reports
        // connected. The minute is there to show that no fifth repetition follows, and the user
        // sees disconnected regardless.
        QCOMPARE(world.engineDisconnects(), 1 + 4);
        QCOMPARE(state.status(), VpnStatus::disconnected);

        // A new start ends the repetitions at once.
        ConnectionWorld again;
        auto &second = again.start();
        syncAwait(again.clock, second.startVpn());
        again.engine->refreshedStatus = VpnStatus::connected;
        syncAwait(again.clock, second.stopVpn());
        again.clock.advance(1300ms); // one repetition
        syncAwait(again.clock, second.startVpn());
        // Counted after the restart, so a teardown made by the start itself is not mistaken for a
        // repetition that was still pending.
        const int disconnectsAtRestart = again.engineDisconnects();
        again.clock.advance(1min);
        QCOMPARE(again.engineDisconnects(), disconnectsAtRestart);
        QCOMPARE(second.status(), VpnStatus::connected);
    }

    void settingChangesReconnectOnlyWhileConnected()
    {
        ConnectionWorld world;
        auto &state = world.start();
        syncAwait(world.clock, state.setRouteMode(RouteMode::off));
        syncAwait(world.clock, state.setDirectApps({ "game.exe" }));
        QVERIFY(world.engineConnects().isEmpty()); // disconnected: only stored

        syncAwait(world.clock, state.startVpn());
        // The app list was stored while disconnected and first reaches the engine here, because
        // custom mode applies it. The change of mode itself causes the reconnect.
        syncAwait(world.clock, state.setRouteMode(RouteMode::custom));
        QCOMPARE(world.engineConnects().last(), "connect " + kAmsterdam + " bypassRu=0 apps=game.exe");
        syncAwait(world.clock, state.setDirectApps({ "game.exe", "bank.exe" }));
        QCOMPARE(world.engineConnects().last(), "connect " + kAmsterdam + " bypassRu=0 apps=game.exe,bank.exe");
        syncAwait(world.clock, state.setRouteMode(RouteMode::smart));
        // Taken after the reconnect for smart mode, so the next two checks measure only their own
        // change: none for the app list, one for whitelist mode.
        const int connects = int(world.engineConnects().size());
        syncAwait(world.clock, state.setDirectApps({}));
        QCOMPARE(world.engineConnects().size(), connects); // outside custom mode nothing changes
        syncAwait(world.clock, state.setWhitelistMode(true));
        QCOMPARE(world.engineConnects().size(), connects + 1);
        QCOMPARE(state.status(), VpnStatus::connected);
    }

    void choosingAServerWhileConnected()
    {
        ConnectionWorld world;
        auto &state = world.start();
        syncAwait(world.clock, state.startVpn());
        // The current server was picked automatically. Choosing the same link by hand must not
        // interrupt the connection, so the count stays at 1; Frankfurt then makes it 2 and the
        // return to automatic 3.
        syncAwait(world.clock, state.selectServer(kAmsterdam)); // already the connected one
        QCOMPARE(world.engineConnects().size(), 1);
        syncAwait(world.clock, state.selectServer(kFrankfurt));
        QCOMPARE(world.engineConnects().last(), "connect " + kFrankfurt + " bypassRu=1 apps=");
        QCOMPARE(state.connectedServer()->link, kFrankfurt);
        syncAwait(world.clock, state.selectServer(std::nullopt)); // automatic differs from every link
        QCOMPARE(world.engineConnects().size(), 3);
    }

    void toggleFollowsTheShownStatus()
    {
        ConnectionWorld world;
        auto &state = world.start();
        // The 2 s connect keeps the state at connecting for the second press, which must act as a
        // stop. toggleVpn() is not awaited, so runUntilIdle() is what brings the work it started
        // to an end.
        world.engine->connectTime = 2s;
        state.toggleVpn();
        QCOMPARE(state.status(), VpnStatus::connecting);
        state.toggleVpn();
        QCOMPARE(state.status(), VpnStatus::disconnected);
        world.clock.runUntilIdle();
        QCOMPARE(state.status(), VpnStatus::disconnected);
        state.toggleVpn();
        world.clock.runUntilIdle();
        QCOMPARE(state.status(), VpnStatus::connected);
    }
};

// Runs with QCoreApplication, so no display is needed. The .moc include below is required because
// a class with Q_OBJECT is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(AppStateConnectionTest)
#include "tst_app_state_connection.moc"
