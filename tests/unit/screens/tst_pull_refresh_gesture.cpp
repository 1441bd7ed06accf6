/*
 * Checks the pull-to-refresh gesture against a real home model over a fake network and a virtual
 * clock. The tests feed the gesture drag and scroll values, read back the spinner's visibility,
 * opacity and position, and count the account requests that letting go causes. Offsets above the
 * top of the list are negative. A refresh starts when a held pull is released beyond 70 px, and
 * the spinner then stays until the account has answered.
 */
#include "app_state_world.h"
#include "screens/home/home_view_model.h"
#include "screens/home/pull_refresh_gesture.h"

#include <QTest>

using namespace corvane;
using namespace corvane::test;

namespace {

// The pull over the home model of a signed-in state whose account refresh
// takes two virtual seconds.
struct PullRig {
    // Members are destroyed in reverse order, so the gesture goes before the home model it points
    // to, and that model before the world whose state it uses.
    World world;
    std::unique_ptr<HomeViewModel> home;
    PullRefreshGesture pull;

    PullRig()
    {
        world.http.answer("GET", kApi + "/servers/load", 200, "[]");
        world.http.answer("GET", kApi + "/me", 200, meAnswer("user@corvane.test"), {}, 2s);
        home = std::make_unique<HomeViewModel>(HomeContext { world.start(), world.clock, world.desktop });
        pull.setHome(home.get());
    }

    // Counts requests already sent, answered or not, so a test can read it without moving the
    // clock.
    int accountAsks() const
    {
        int count = 0;
        for (const auto &request : world.http.requests)
            count += request.url.path() == "/me" ? 1 : 0;
        return count;
    }
};

} // namespace

class PullRefreshGestureTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void aPullRefreshesOnlyWhenLetGoPastTheThreshold_data()
    {
        QTest::addColumn<bool>("refreshing");
        QTest::addColumn<qreal>("contentY");
        QTest::addColumn<bool>("letGo");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<qreal>("opacity");
        QTest::addColumn<qreal>("y");
        QTest::addColumn<int>("asks");
        // Opacity is the pull divided by 70, capped at 1: 35 px gives 0.5. It is computed even
        // while the spinner is hidden. The position fits max(8, pull / 2 - 11): 35 px stays at 8,
        // and 71 px gives 35.5 - 11 = 24.5.
        QTest::addRow("8 px, let go: hidden, nothing asked") << false << -8.0 << true << false << 8 / 70.0 << 8.0 << 0;
        QTest::addRow("9 px: the spinner starts to fade in") << false << -9.0 << false << true << 9 / 70.0 << 8.0 << 0;
        QTest::addRow("35 px, let go: springs back") << false << -35.0 << true << true << 0.5 << 8.0 << 0;
        QTest::addRow("exactly 70 px, let go: no refresh") << false << -70.0 << true << true << 1.0 << 24.0 << 0;
        QTest::addRow("71 px, let go: refreshes") << false << -71.0 << true << true << 1.0 << 24.5 << 1;
        QTest::addRow("150 px, still held: not yet") << false << -150.0 << false << true << 1.0 << 64.0 << 0;
        // The one request is that of the refresh already running; letting go must not add another.
        QTest::addRow("100 px while refreshing, let go: no second refresh")
            << true << -100.0 << true << true << 1.0 << 39.0 << 1;
        QTest::addRow("scrolled down while refreshing: fully drawn at the top")
            << true << 200.0 << true << true << 1.0 << 8.0 << 1;
        QTest::addRow("scrolled down, let go: hidden") << false << 200.0 << true << false << 0.0 << 8.0 << 0;
    }

    void aPullRefreshesOnlyWhenLetGoPastTheThreshold()
    {
        QFETCH(bool, refreshing);
        QFETCH(qreal, contentY);
        QFETCH(bool, letGo);
        PullRig rig;
        if (refreshing)
            rig.home->refresh();
        // The hold has to come before the offset, because an offset without a hold counts as an
        // overshoot.
        rig.pull.setDragging(true);
        rig.pull.setContentY(contentY);
        // The spinner is read before the release, since a refresh started by it would keep the
        // spinner drawn by itself.
        QTEST(rig.pull.indicatorShown(), "shown");
        QTEST(rig.pull.indicatorOpacity(), "opacity");
        QTEST(rig.pull.indicatorY(), "y");
        if (letGo)
            rig.pull.setDragging(false);
        QTEST(rig.accountAsks(), "asks");
    }

    // A flick that overshoots the top was never held there: nothing to let go.
    void anOvershootWithoutAHoldAsksNothing()
    {
        PullRig rig;
        rig.pull.setContentY(-120);
        rig.pull.setDragging(false);
        QCOMPARE(rig.accountAsks(), 0);
    }

    void theSpinnerStaysUntilTheRefreshIsOver()
    {
        PullRig rig;
        rig.pull.setDragging(true);
        rig.pull.setContentY(-90);
        rig.pull.setDragging(false);
        // The list springs back while the account is still on its way.
        rig.pull.setContentY(0);
        QVERIFY(rig.pull.indicatorShown());
        QCOMPARE(rig.pull.indicatorOpacity(), 1.0);
        QCOMPARE(rig.pull.indicatorY(), 8.0);
        // The account answer takes two seconds, so halfway through the spinner must still be
        // there.
        rig.world.clock.advance(1s);
        QVERIFY(rig.pull.indicatorShown());
        rig.world.clock.runUntilIdle();
        QVERIFY(!rig.pull.indicatorShown());
        QCOMPARE(rig.accountAsks(), 1);
    }
};

// A QCoreApplication is enough here. The moc file is included below because the Q_OBJECT class is
// defined in a source file.
QTEST_GUILESS_MAIN(PullRefreshGestureTest)
#include "tst_pull_refresh_gesture.moc"
