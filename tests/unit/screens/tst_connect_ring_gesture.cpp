#include "app_state_world.h"
#include "screens/home/connect_ring_gesture.h"
#include "sync_await.h"

#include <QTest>
#include <QWindow>

using namespace corvane;
using namespace corvane::test;

namespace {

const QString kRiga
    = QStringLiteral("vless://11111111-2222-3333-4444-555555555555@127.0.0.21:443?security=reality&sni=cam.test#Рига");

// The ring over a signed-in state with one server, in virtual time.
struct RingRig {
    World world;
    AppState *state = nullptr;
    std::unique_ptr<ConnectRingGesture> ring;

    RingRig()
    {
        world.prefs.setStringList(keys::serversCache, { kRiga });
        world.http.answer("GET", kApi + "/servers/load", 200, "[]");
        state = &world.start();
        ring = std::make_unique<ConnectRingGesture>(HomeContext { *state, world.clock, world.desktop });
    }

    int connects() const { return int(world.engine->calls.filter("connect ").size()); }
};

} // namespace

class ConnectRingGestureTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void quickTapHoldsThePressedLookAndTogglesOnce()
    {
        RingRig rig;
        rig.ring->press(100, 100);
        QVERIFY(rig.ring->pressedLook());
        QCOMPARE(rig.world.desktop.haptics, 1);
        rig.world.clock.advance(40ms);
        rig.ring->release();
        QCOMPARE(rig.state->status(), VpnStatus::connecting);
        // The look outlives the quick release...
        rig.world.clock.advance(79ms);
        QVERIFY(rig.ring->pressedLook());
        // ...for exactly 120 ms from the press.
        rig.world.clock.advance(1ms);
        QVERIFY(!rig.ring->pressedLook());
        // A stray second release is no second toggle.
        rig.ring->release();
        rig.world.clock.runUntilIdle();
        QCOMPARE(rig.state->status(), VpnStatus::connected);
        QCOMPARE(rig.connects(), 1);
    }

    void aLongPressLetsGoAtRelease()
    {
        RingRig rig;
        rig.ring->press(100, 100);
        rig.world.clock.advance(500ms);
        QVERIFY(rig.ring->pressedLook());
        rig.ring->release();
        QVERIFY(!rig.ring->pressedLook());
    }

    void aNewPressKeepsTheLookOfTheOldOneFromEndingIt()
    {
        RingRig rig;
        rig.ring->press(100, 100);
        rig.ring->release();
        rig.world.clock.advance(100ms);
        rig.ring->press(100, 100);
        // The first press's 120 ms run out here; the second still holds.
        rig.world.clock.advance(50ms);
        QVERIFY(rig.ring->pressedLook());
        rig.world.clock.advance(500ms);
        rig.ring->release();
        QVERIFY(!rig.ring->pressedLook());
        rig.world.clock.runUntilIdle();
    }

    void movingAwayCancels_data()
    {
        QTest::addColumn<QPointF>("to");
        QTest::addColumn<bool>("toggles");
        QTest::addRow("30 px right still toggles") << QPointF(130, 100) << true;
        QTest::addRow("31 px down cancels") << QPointF(100, 131) << false;
        QTest::addRow("diagonal 21.3 px each way (30.1 px) cancels") << QPointF(121.3, 121.3) << false;
        QTest::addRow("diagonal 21 px each way (29.7 px) toggles") << QPointF(121, 121) << true;
    }

    void movingAwayCancels()
    {
        QFETCH(QPointF, to);
        QFETCH(bool, toggles);
        RingRig rig;
        rig.ring->press(100, 100);
        rig.ring->move(to.x(), to.y());
        // Coming back onto the ring does not revive a cancelled press.
        rig.ring->move(100, 100);
        rig.world.clock.advance(200ms);
        rig.ring->release();
        QCOMPARE(rig.state->status(), toggles ? VpnStatus::connecting : VpnStatus::disconnected);
        QVERIFY(!rig.ring->pressedLook());
        rig.world.clock.runUntilIdle();
    }

    void aTakenPointerNeverToggles()
    {
        RingRig rig;
        rig.ring->press(100, 100);
        rig.ring->cancel();
        rig.ring->release();
        rig.world.clock.runUntilIdle();
        QCOMPARE(rig.state->status(), VpnStatus::disconnected);
        QVERIFY(!rig.ring->pressedLook());
    }

    void pressWhileConnectingStopsTheAttempt()
    {
        RingRig rig;
        rig.world.engine->connectTime = 10s;
        rig.ring->press(100, 100);
        rig.ring->release();
        rig.world.clock.advance(1s);
        QCOMPARE(rig.state->status(), VpnStatus::connecting);
        QVERIFY(rig.ring->stopLit());
        rig.ring->press(100, 100);
        rig.ring->release();
        QCOMPARE(rig.state->status(), VpnStatus::disconnected);
        QVERIFY(!rig.ring->stopLit());
        rig.world.clock.runUntilIdle();
        QCOMPARE(rig.state->status(), VpnStatus::disconnected);
    }

    void animationFollowsTheStatusAndTheWindow()
    {
        RingRig rig;
        rig.world.engine->connectTime = 2s;
        QCOMPARE(rig.ring->animation(), "still");
        QVERIFY(!rig.ring->animating());
        const int idleEpoch = rig.ring->animationEpoch();

        auto attempt = rig.state->startVpn();
        QCOMPARE(rig.ring->animation(), "sweep");
        QVERIFY(rig.ring->animating());
        QCOMPARE(rig.ring->statusColor(), QColor(0xE8B93C));
        const int connectingEpoch = rig.ring->animationEpoch();
        QVERIFY(connectingEpoch != idleEpoch);
        // Stage lines change nothing about the animation's timing.
        rig.world.clock.advance(1s);
        QCOMPARE(rig.ring->animationEpoch(), connectingEpoch);

        syncAwait(rig.world.clock, std::move(attempt));
        QCOMPARE(rig.ring->animation(), "pulse");
        QVERIFY(rig.ring->animationEpoch() != connectingEpoch);
        QCOMPARE(rig.ring->statusColor(), QColor(0x2FD483));

        rig.ring->setWindowVisibility(QWindow::Minimized);
        QVERIFY(!rig.ring->animating());
        rig.ring->setWindowVisibility(QWindow::Hidden);
        QVERIFY(!rig.ring->animating());
        rig.ring->setWindowVisibility(QWindow::FullScreen);
        QVERIFY(rig.ring->animating());

        syncAwait(rig.world.clock, rig.state->stopVpn());
        QCOMPARE(rig.ring->animation(), "still");
        QVERIFY(!rig.ring->animating());
    }

    void pulsesGrowAndFadeHalfAPeriodApart_data()
    {
        QTest::addColumn<qreal>("phase");
        QTest::addColumn<int>("index");
        QTest::addColumn<qreal>("diameter");
        QTest::addColumn<qreal>("opacity");
        QTest::addRow("first at the start") << 0.0 << 0 << 178.0 << 0.45;
        QTest::addRow("second at the start is half grown") << 0.0 << 1 << 204.0 << 0.225;
        QTest::addRow("first half way") << 0.5 << 0 << 204.0 << 0.225;
        QTest::addRow("second half way starts over") << 0.5 << 1 << 178.0 << 0.45;
        QTest::addRow("first near the end") << 0.99 << 0 << 229.48 << 0.0045;
    }

    void pulsesGrowAndFadeHalfAPeriodApart()
    {
        QFETCH(qreal, phase);
        QFETCH(int, index);
        QFETCH(qreal, diameter);
        QFETCH(qreal, opacity);
        QVERIFY(qAbs(ConnectRingGesture::pulseDiameter(phase, index) - diameter) < 1e-9);
        QVERIFY(qAbs(ConnectRingGesture::pulseOpacity(phase, index) - opacity) < 1e-9);
    }
};

QTEST_GUILESS_MAIN(ConnectRingGestureTest)
#include "tst_connect_ring_gesture.moc"
