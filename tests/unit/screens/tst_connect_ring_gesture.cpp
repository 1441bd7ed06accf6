/*
 * Drives the connect ring with scripted presses, moves, releases and key activations, and checks
 * what the ring shows and what it asks of the connection. A rig joins the ring to an application
 * state and an engine that logs its calls, with time that passes just when a test advances the
 * clock, so limits such as 120 ms can be checked to the millisecond. Input goes into the ring, a
 * toggle reaches the state, and the state's status comes back as colour, animation and action
 * name. The pulse geometry is checked apart from this, through static functions of phase and
 * index.
 */
#include "app_state_world.h"
#include "screens/home/connect_ring_gesture.h"
#include "sync_await.h"

#include <QSignalSpy>
#include <QTest>
#include <QWindow>

using namespace corvane;
using namespace corvane::test;

namespace {

const QString kRiga
    = QStringLiteral("vless://11111111-2222-3333-4444-555555555555@127.0.0.21:443?security=reality&sni=cam.test#Рига");

// The ring over a signed-in state with one server, in virtual time.
struct RingRig {
    // Declared first so that it is destroyed last: the ring works with the state, clock and
    // desktop that live in here.
    World world;
    AppState *state = nullptr;
    std::unique_ptr<ConnectRingGesture> ring;

    RingRig()
    {
        // The cache has to be filled before start(), so that the state comes up with a server to
        // connect to.
        world.prefs.setStringList(keys::serversCache, { kRiga });
        world.http.answer("GET", kApi + "/servers/load", 200, "[]");
        state = &world.start();
        ring = std::make_unique<ConnectRingGesture>(HomeContext { *state, world.clock, world.desktop });
    }

    // filter() matches substrings, so this counts the logged calls that contain "connect " with
    // its trailing space.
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
        // The haptic belongs to the press itself, before it is known whether the press will toggle
        // anything.
        QCOMPARE(rig.world.desktop.haptics, 1);
        rig.world.clock.advance(40ms);
        rig.ring->release();
        // The toggle happens inside release(): the status has changed before the clock moves
        // again.
        QCOMPARE(rig.state->status(), VpnStatus::connecting);
        // The look outlives the quick release...
        rig.world.clock.advance(79ms);
        QVERIFY(rig.ring->pressedLook());
        // ...for exactly 120 ms from the press.
        rig.world.clock.advance(1ms);
        QVERIFY(!rig.ring->pressedLook());
        // A stray second release is no second toggle.
        rig.ring->release();
        // Runs the attempt to its end, so a second toggle that was merely queued would show in the
        // status or in the count.
        rig.world.clock.runUntilIdle();
        QCOMPARE(rig.state->status(), VpnStatus::connected);
        QCOMPARE(rig.connects(), 1);
    }

    // Enter or Space on the focused ring, or a reader's press action.
    void keyboardPressTogglesAndNamesWhatItDoesNext()
    {
        RingRig rig;
        // Virtual time stands still in this test, so the attempt is under way until something
        // stops it.
        rig.world.engine->connectTime = 10s;
        QCOMPARE(rig.ring->actionName(), "Подключить VPN");
        rig.ring->activate();
        QCOMPARE(rig.state->status(), VpnStatus::connecting);
        QVERIFY(rig.ring->pressedLook());
        // The name tells the next action, so it turns to disconnecting as soon as an attempt
        // starts, not once it succeeds.
        QCOMPARE(rig.ring->actionName(), "Отключить VPN");
        // A key while the pointer holds the ring is not a second toggle.
        rig.ring->press(100, 100);
        // Were this counted, the attempt would stop here and the release below would start a new
        // one.
        rig.ring->activate();
        QCOMPARE(rig.state->status(), VpnStatus::connecting);
        rig.ring->release();
        QCOMPARE(rig.state->status(), VpnStatus::disconnected);
        QCOMPARE(rig.ring->actionName(), "Подключить VPN");
    }

    // The look lasts for the hold or for 120 ms, whichever is longer. At 500 ms the minimum is
    // long over, so the release ends it at once.
    void aLongPressLetsGoAtRelease()
    {
        RingRig rig;
        rig.ring->press(100, 100);
        rig.world.clock.advance(500ms);
        QVERIFY(rig.ring->pressedLook());
        rig.ring->release();
        QVERIFY(!rig.ring->pressedLook());
    }

    // The first press is at 0 ms, so its look would end at 120 ms. The second comes at 100 ms, and
    // the check at 150 ms lies after the first deadline but before the second one at 220 ms.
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
        // Lets the work begun by the two toggles finish while the rig still exists.
        rig.world.clock.runUntilIdle();
    }

    // The limit is 30 px in a straight line from the press at (100, 100), with 30 itself still
    // allowed. The diagonals tell this from a limit per axis: 21.3 px each way is under 30 on both
    // axes, yet the distance is about 30.1.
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
        // Passes the 120 ms minimum, so the look is over after the release in the toggling rows
        // too.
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

    // The second tap falls one second into a ten-second attempt. Running the clock out afterwards
    // shows that the stopped attempt cannot still report a connection.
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
        rig.world.engine->connectTime = 3s;
        // Each phaseChanged counts as one frame, so an empty spy means that no animation timer is
        // ticking.
        QSignalSpy frames(rig.ring.get(), &ConnectRingGesture::phaseChanged);
        QCOMPARE(rig.ring->animation(), "still");
        QVERIFY(!rig.ring->animating());
        rig.world.clock.advance(1s);
        QCOMPARE(frames.size(), 0);

        auto attempt = rig.state->startVpn();
        QCOMPARE(rig.ring->animation(), "sweep");
        QVERIFY(rig.ring->animating());
        QCOMPARE(rig.ring->statusColor(), QColor(0xE8B93C));
        QCOMPARE(rig.ring->phase(), 0.0);
        // The sweep moves at 60 frames a second and starts over every two
        // seconds; stage lines change nothing about its timing.
        rig.world.clock.advance(1s);
        // A frame interval of whole milliseconds gives slightly more than 60: at 16 ms, 1000 / 16
        // makes 62 frames.
        QVERIFY2(frames.size() >= 60 && frames.size() <= 63, qPrintable(QString::number(frames.size())));
        // One second of a two-second round is 0.5, and 0.008 is one 16 ms frame as a share of 2000
        // ms.
        QVERIFY(qAbs(rig.ring->phase() - 0.5) <= 0.008);
        rig.world.clock.advance(1100ms);
        QCOMPARE(rig.ring->animation(), "sweep");
        // 2.1 s after the start the second round is 100 ms old, which is 0.05 at most.
        QVERIFY(rig.ring->phase() <= 0.05);

        // The pulse begins somewhere inside the syncAwait below, so its start is caught from the
        // signal. -1 means not seen yet, and later changes leave the first value alone.
        qint64 pulseStart = -1;
        connect(rig.ring.get(), &ConnectRingGesture::changed, this, [&] {
            if (pulseStart < 0 && rig.ring->animation() == "pulse")
                pulseStart = rig.world.clock.now();
        });
        syncAwait(rig.world.clock, std::move(attempt));
        QCOMPARE(rig.ring->animation(), "pulse");
        QCOMPARE(rig.ring->statusColor(), QColor(0x2FD483));
        // The pulse, from its own start, at 24 frames a second.
        frames.clear();
        rig.world.clock.advance(1s);
        QVERIFY2(frames.size() >= 23 && frames.size() <= 25, qPrintable(QString::number(frames.size())));
        // The phase is that of the last frame drawn, so it may trail the elapsed share of the
        // period by up to one frame but must not run ahead of it.
        const qreal sinceStart
            = qreal((rig.world.clock.now() - pulseStart) % ConnectRingGesture::periodMs) / ConnectRingGesture::periodMs;
        const qreal oneFrame = qreal(ConnectRingGesture::pulseFrame.count()) / ConnectRingGesture::periodMs;
        QVERIFY2(rig.ring->phase() <= sinceStart && sinceStart - rig.ring->phase() <= oneFrame,
            qPrintable(QStringLiteral("%1 against %2").arg(rig.ring->phase()).arg(sinceStart)));

        // The connection stays up here. Only the window is out of sight, and that alone must stop
        // the frames and reset the phase.
        for (const auto unseen : { QWindow::Minimized, QWindow::Hidden }) {
            rig.ring->setWindowVisibility(unseen);
            QVERIFY(!rig.ring->animating());
            QCOMPARE(rig.ring->phase(), 0.0);
            frames.clear();
            rig.world.clock.advance(1s);
            QCOMPARE(frames.size(), 0);
        }
        rig.ring->setWindowVisibility(QWindow::FullScreen);
        QVERIFY(rig.ring->animating());
        rig.world.clock.advance(100ms);
        QVERIFY(rig.ring->phase() > 0);

        syncAwait(rig.world.clock, rig.state->stopVpn());
        QCOMPARE(rig.ring->animation(), "still");
        QVERIFY(!rig.ring->animating());
        QCOMPARE(rig.ring->phase(), 0.0);
        frames.clear();
        rig.world.clock.advance(1s);
        QCOMPARE(frames.size(), 0);
    }

    // Both circles follow one formula with p = phase + index / 2, wrapped at 1: the diameter is
    // 178 + 52p and the opacity 0.45(1 - p). At phase 0.99 the first has 178 + 51.48 = 229.48 and
    // 0.0045.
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

// A core application is enough, since colours and window states are used here as plain values. The
// moc include below is needed because the Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(ConnectRingGestureTest)
#include "tst_connect_ring_gesture.moc"
