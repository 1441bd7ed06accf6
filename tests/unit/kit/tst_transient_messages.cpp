/*
 * Drives a notice queue with a clock that moves when the test advances it, so the four-second
 * limit can be checked to the millisecond. The tests show notices, advance time or dismiss, then
 * read the current notice and the pending timers. The clock is declared before the queue and so
 * outlives it.
 */
#include "fake_clock.h"
#include "kit/transient_messages.h"

#include <QTest>

using namespace corvane;

class TransientMessagesTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void eachNoticeShowsFourSecondsInTurn()
    {
        FakeClock clock;
        TransientMessages messages(clock);
        messages.show("Первое");
        clock.advance(1s);
        messages.show("Второе");
        QCOMPARE(messages.current(), "Первое");
        QCOMPARE(messages.waiting(), 1);

        clock.advance(2999ms);
        // At 1 s + 2999 ms = 3999 ms the first notice still stands. The second then gets four
        // seconds from the swap at 4000, not from its own show() at 1000, and ends at 8000.
        QCOMPARE(messages.current(), "Первое");
        clock.advance(1ms);
        QCOMPARE(messages.current(), "Второе");
        clock.advance(3999ms);
        QVERIFY(messages.showing());
        clock.advance(1ms);
        QVERIFY(!messages.showing());
        QCOMPARE(clock.pendingTimers(), 0);
    }

    void dismissingShowsTheNextAtOnce()
    {
        FakeClock clock;
        TransientMessages messages(clock);
        messages.show("Первое");
        messages.show("Второе");
        clock.advance(3s);
        // Dismissed at 3 s, the first notice must take its timer along: left running, it would end
        // the second at 4 s instead of 7 s.
        messages.dismiss();
        QCOMPARE(messages.current(), "Второе");
        // The next one gets its full four seconds.
        clock.advance(3999ms);
        QCOMPARE(messages.current(), "Второе");
        clock.advance(1ms);
        QVERIFY(!messages.showing());
    }

    void blankNoticesAreIgnored()
    {
        FakeClock clock;
        TransientMessages messages(clock);
        messages.show("  ");
        messages.show("");
        QVERIFY(!messages.showing());
        QCOMPARE(clock.pendingTimers(), 0);
    }

    void goneQueueLeavesNoTimer()
    {
        FakeClock clock;
        {
            TransientMessages messages(clock);
            messages.show("Первое");
            QCOMPARE(clock.pendingTimers(), 1);
        }
        QCOMPARE(clock.pendingTimers(), 0);
    }
};

QTEST_GUILESS_MAIN(TransientMessagesTest)
#include "tst_transient_messages.moc"
