/*
 * Checks when the guided tour is requested after the home screen appears, and when it is held
 * back. StarterRig signs a user in, decides when or whether the account arrives, and records the
 * virtual time of each tour request. The starter waits for the account in short checks, gives up
 * waiting after a fixed number of them, and asks for the tour after a last short pause. Tests
 * drive it with homeShown(), homeGone(), showTour() and tourClosed(), moving the clock in between.
 */
#include "app_state_world.h"
#include "screens/tour/tour_starter.h"
#include "sync_await.h"

#include <QSignalSpy>
#include <QTest>

using namespace corvane;
using namespace corvane::test;

namespace {

// A signed-in user whose account may not be known yet; `meDelay` is how
// long the service takes to send it (empty: it never comes).
struct StarterRig {
    World world { false };
    std::unique_ptr<TourStarter> starter;
    std::unique_ptr<QSignalSpy> requests;
    QList<qint64> requestedAt;

    // The token, the cached account and the HTTP answer are all in place before the state starts.
    // The account request goes out at the end of the constructor without advancing the clock, so
    // its delay and a homeShown() called right afterwards count from the same moment.
    explicit StarterRig(std::optional<Millis> meDelay, bool cached = false)
    {
        world.secrets.values.insert(keys::authToken, QStringLiteral("token-1"));
        if (cached)
            world.prefs.setString(keys::meCache, QString::fromUtf8(meAnswer("cached@corvane.test")));
        if (meDelay)
            world.http.answer("GET", kApi + "/me", 200, meAnswer("new@corvane.test"), {}, *meDelay);
        else
            world.http.neverAnswer("GET", kApi + "/me");
        auto &state = world.start();
        starter = std::make_unique<TourStarter>(state);
        QObject::connect(starter.get(), &TourStarter::tourRequested, [this] { requestedAt << world.clock.now(); });
        state.requestRefreshAccount();
    }
    ~StarterRig()
    {
        // Pending work is run out while the starter still exists. It is then destroyed by hand,
        // before the list that its signal handler writes to.
        world.clock.runUntilIdle();
        starter.reset();
    }
};

} // namespace

class TourStarterTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // QTest calls this after every test and every data row, so leftover events do not run into the
    // next rig.
    void cleanup() { FakeClock::flushEvents(); }

    void startsSoonAfterTheAccount_data()
    {
        QTest::addColumn<std::optional<Millis>>("meDelay");
        QTest::addColumn<bool>("cached");
        QTest::addColumn<qint64>("expectedAt");
        // Checked every 250 ms: seen at 1000, then 400 ms more.
        QTest::addRow("account after 0.9 s") << std::optional<Millis>(900ms) << false << qint64(1400);
        QTest::addRow("account cached from the last run") << std::optional<Millis>(900ms) << true << qint64(400);
        // Twenty checks, then 400 ms.
        QTest::addRow("account never comes") << std::optional<Millis>() << false << qint64(5400);
    }
    void startsSoonAfterTheAccount()
    {
        QFETCH(std::optional<Millis>, meDelay);
        QFETCH(bool, cached);
        QFETCH(qint64, expectedAt);
        StarterRig rig(meDelay, cached);
        rig.starter->homeShown();
        rig.world.clock.advance(60s);
        // Comparing the whole list checks the moment and also that a full minute brings no second
        // request. For the last row, 20 * 250 + 400 = 5400.
        QCOMPARE(rig.requestedAt, QList<qint64> { expectedAt });
        QVERIFY(rig.starter->touring());
        // Being requested does not count as done; only closing the tour sets that mark.
        QVERIFY(!rig.world.state->tourDone());
    }

    void doneOnlyOnceClosedAndNeverAgain()
    {
        StarterRig rig(0ms, true);
        rig.starter->homeShown();
        rig.world.clock.advance(1s);
        QCOMPARE(rig.requestedAt.size(), 1);
        // Asking again while it shows changes nothing.
        rig.starter->showTour();
        QCOMPARE(rig.requestedAt.size(), 1);
        rig.starter->tourClosed();
        QVERIFY(rig.world.state->tourDone());
        QCOMPARE(rig.world.prefs.boolean(keys::tourDone), true);

        // A new home screen (the next start) does not show it again.
        rig.starter->homeGone();
        rig.starter->homeShown();
        // Ten seconds is longer than the longest wait of 5.4 s, so no request by then means that
        // none is coming.
        rig.world.clock.advance(10s);
        QCOMPARE(rig.requestedAt.size(), 1);
        // Asked for by the user, it shows again.
        rig.starter->showTour();
        QCOMPARE(rig.requestedAt.size(), 2);
    }

    void homeGoneMeanwhileCancels_data()
    {
        QTest::addColumn<Millis>("goneAt");
        QTest::addRow("while waiting for the account") << Millis(2s);
        // The checks end at 5000 and the request is due at 5400, so 5200 falls inside the final
        // pause.
        QTest::addRow("during the last 400 ms") << Millis(5200ms);
    }
    void homeGoneMeanwhileCancels()
    {
        QFETCH(Millis, goneAt);
        StarterRig rig(std::nullopt);
        rig.starter->homeShown();
        rig.world.clock.advance(goneAt);
        rig.starter->homeGone();
        rig.world.clock.advance(10s);
        QVERIFY(rig.requestedAt.isEmpty());
    }

    void aNewHomeScreenRestartsTheWait()
    {
        StarterRig rig(std::nullopt);
        rig.starter->homeShown();
        rig.world.clock.advance(3s);
        // Signed out and in again: only the new screen's wait counts.
        rig.starter->homeGone();
        rig.starter->homeShown();
        rig.world.clock.advance(60s);
        // The second wait begins at 3000 and runs its full length, to 8400. Had the first one
        // survived, a request would have come at 5400.
        QCOMPARE(rig.requestedAt, QList<qint64> { 3000 + 5400 });
    }

    void starterGoneMeanwhileIsHarmless()
    {
        StarterRig rig(std::nullopt);
        rig.starter->homeShown();
        rig.world.clock.advance(1s);
        // The starter goes away between two checks, with its next one still due. Running the clock
        // on must neither touch it nor produce a request.
        rig.starter.reset();
        rig.world.clock.advance(10s);
        QVERIFY(rig.requestedAt.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TourStarterTest)
#include "tst_tour_starter.moc"
