/*
 * Drives the pull-to-refresh logic through its three inputs, whether a refresh runs, whether the
 * list is held and how far it is scrolled, and reads back the spinner's state and the refresh
 * requests. No list or window is involved. A request comes on release, when a held list is let go
 * far enough above its top and no refresh is already running.
 */
#include "kit/pull_refresh_gesture.h"

#include <QSignalSpy>
#include <QTest>

using namespace corvane;

class PullRefreshGestureTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void aPullRefreshesOnlyWhenLetGoPastTheThreshold_data()
    {
        QTest::addColumn<bool>("refreshing");
        // Negative values mean the list is pulled down past its top, so -70 is a pull of 70
        // pixels.
        QTest::addColumn<qreal>("contentY");
        QTest::addColumn<bool>("letGo");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<qreal>("opacity");
        // The rows fit half the pull minus 11, but at least 8: 100 px gives 39, while 35 px would
        // give 6.5 and so stays at 8.
        QTest::addColumn<qreal>("y");
        QTest::addColumn<int>("asks");
        // The opacity already follows the pull, as pull / 70 up to 1, even while the spinner is
        // hidden.
        QTest::addRow("8 px, let go: hidden, nothing asked") << false << -8.0 << true << false << 8 / 70.0 << 8.0 << 0;
        QTest::addRow("9 px: the spinner starts to fade in") << false << -9.0 << false << true << 9 / 70.0 << 8.0 << 0;
        QTest::addRow("35 px, let go: springs back") << false << -35.0 << true << true << 0.5 << 8.0 << 0;
        // The threshold itself does not count; the pull must be longer than 70 pixels.
        QTest::addRow("exactly 70 px, let go: no refresh") << false << -70.0 << true << true << 1.0 << 24.0 << 0;
        QTest::addRow("71 px, let go: refreshes") << false << -71.0 << true << true << 1.0 << 24.5 << 1;
        QTest::addRow("150 px, still held: not yet") << false << -150.0 << false << true << 1.0 << 64.0 << 0;
        QTest::addRow("100 px while refreshing, let go: not asked twice")
            << true << -100.0 << true << true << 1.0 << 39.0 << 0;
        QTest::addRow("scrolled down while refreshing: fully drawn at the top")
            << true << 200.0 << true << true << 1.0 << 8.0 << 0;
        QTest::addRow("scrolled down, let go: hidden") << false << 200.0 << true << false << 0.0 << 8.0 << 0;
    }

    void aPullRefreshesOnlyWhenLetGoPastTheThreshold()
    {
        QFETCH(bool, refreshing);
        QFETCH(qreal, contentY);
        QFETCH(bool, letGo);
        PullRefreshGesture pull;
        // The spy is attached before the first setter, so no request can be missed.
        QSignalSpy asks(&pull, &PullRefreshGesture::refreshRequested);
        pull.setRefreshing(refreshing);
        pull.setDragging(true);
        pull.setContentY(contentY);
        // These three are read before the release, so even in the let-go rows they describe the
        // list while held.
        QTEST(pull.indicatorShown(), "shown");
        QTEST(pull.indicatorOpacity(), "opacity");
        QTEST(pull.indicatorY(), "y");
        if (letGo)
            pull.setDragging(false);
        // The cast gives the value the column's type, which QTEST needs for the comparison.
        QTEST(int(asks.size()), "asks");
    }

    // A flick that overshoots the top was never held there: nothing to let go.
    void anOvershootWithoutAHoldAsksNothing()
    {
        PullRefreshGesture pull;
        QSignalSpy asks(&pull, &PullRefreshGesture::refreshRequested);
        pull.setContentY(-120);
        // The list was not being dragged before, so this is no release, although 120 pixels is
        // past the threshold.
        pull.setDragging(false);
        QVERIFY(asks.isEmpty());
    }

    void theSpinnerStaysUntilTheRefreshIsOver()
    {
        PullRefreshGesture pull;
        // The handler runs inside setDragging(false), so the refresh is already marked as running
        // when that call returns.
        connect(&pull, &PullRefreshGesture::refreshRequested, &pull, [&pull] { pull.setRefreshing(true); });
        pull.setDragging(true);
        pull.setContentY(-90);
        pull.setDragging(false);
        // The list springs back while the refresh still runs.
        pull.setContentY(0);
        QVERIFY(pull.indicatorShown());
        // With no pull left the opacity would be 0; the running refresh keeps it at 1.
        QCOMPARE(pull.indicatorOpacity(), 1.0);
        QCOMPARE(pull.indicatorY(), 8.0);
        pull.setRefreshing(false);
        QVERIFY(!pull.indicatorShown());
    }
};

QTEST_GUILESS_MAIN(PullRefreshGestureTest)
#include "tst_pull_refresh_gesture.moc"
