/*
 * Tests timers, debouncing, sleeping and time limits, nearly all in virtual time. FakeClock fires
 * what falls due while a test advances it, or while syncAwait drives a coroutine to its end. Most
 * tests then check that nothing is left scheduled or that a late callback has no effect. The last
 * one repeats the time limit on RealClock, where the event loop has to turn for timers to fire.
 */
#include "delayed_answer.h"
#include "fake_clock.h"
#include "platform/debounce.h"
#include "platform/real_clock.h"
#include "sync_await.h"

#include <QCoreApplication>
#include <QTest>

using namespace corvane;
using corvane::test::answerAfter;
using corvane::test::failAfter;
using corvane::test::syncAwait;

namespace {

// Races work that yields 7 after the given time against the limit; an empty result means the limit
// came first.
QCoro::Task<std::optional<int>> limited(Clock &clock, Millis work, Millis limit)
{
    co_return co_await withTimeout(clock, answerAfter(clock, work, 7), limit);
}

} // namespace

namespace {

// Notes when `inner` ends, also after a time limit stopped waiting for it.
QCoro::Task<int> noteEnd(QCoro::Task<int> inner, bool *ended)
{
    // If inner throws, the flag below stays false, so it marks a normal end only.
    const int value = co_await std::move(inner);
    *ended = true;
    co_return value;
}

} // namespace

class ClockTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void timersFireInDueThenRegistrationOrder()
    {
        FakeClock clock;
        QStringList fired;
        clock.schedule(20ms, 0ms, [&] { fired << "b@20"; });
        clock.schedule(10ms, 0ms, [&] { fired << "a@10"; });
        clock.schedule(20ms, 0ms, [&] { fired << "c@20"; });
        const auto dropped = clock.schedule(15ms, 0ms, [&] { fired << "dropped"; });
        // Cancelled before its due time of 15 ms, which the next advance passes, so a timer that
        // survived would show up in the list.
        clock.unschedule(dropped);
        clock.unschedule(dropped); // a stale cancel is harmless
        clock.advance(19ms);
        QCOMPARE(fired, QStringList { "a@10" });
        clock.advance(1ms); // inclusive of the target moment
        QCOMPARE(fired, (QStringList { "a@10", "b@20", "c@20" }));
        // The clock counts milliseconds from zero: 19 + 1 = 20.
        QCOMPARE(clock.now(), 20);
    }

    void debounceRunsOnceAfterQuietAndNeverAfterDestruction()
    {
        FakeClock clock;
        int runs = 0;
        {
            Debounce debounce(clock, 400ms, [&] { ++runs; });
            debounce.trigger();
            clock.advance(399ms);
            // The second trigger at 399 moves the run from 400 to 799. The next advance stops at
            // 798 with no run, and one more millisecond brings it.
            debounce.trigger(); // typing again restarts the wait
            clock.advance(399ms);
            QCOMPARE(runs, 0);
            clock.advance(1ms);
            QCOMPARE(runs, 1);
            QVERIFY(!debounce.isPending());
            clock.advance(1000ms);
            QCOMPARE(runs, 1);
            // Left pending on purpose: the destructor at the end of this block must cancel it, or
            // the advance below would make runs 2.
            debounce.trigger();
        }
        clock.advance(1000ms);
        QCOMPARE(runs, 1);
    }

    void periodicTimerCanStopItselfAndRestart()
    {
        FakeClock clock;
        PeriodicTimer timer(clock);
        int ticks = 0;
        timer.start(3h, [&] {
            if (++ticks == 2)
                timer.stop();
        });
        // 24 h has room for eight ticks, but the timer stops itself on the second, at 6 h.
        clock.advance(24h);
        QCOMPARE(ticks, 2);
        QVERIFY(!timer.isActive());
        timer.start(1s, [&] {
            ++ticks;
            timer.start(1s, [&] { ticks += 100; }); // restart from its own tick
        });
        // The tick at 1 s makes 3 and swaps in the new callback, which fires at 2 s and adds 100,
        // giving 103. Had the old callback gone on as well, the sum would differ.
        clock.advance(2s);
        QCOMPARE(ticks, 103);
    }

    void limitsAwaits_data()
    {
        QTest::addColumn<int>("workMs");
        QTest::addColumn<int>("limitMs");
        QTest::addColumn<bool>("inTime");
        QTest::addColumn<int>("finishedAt");
        QTest::addRow("work 5 s, limit 25 s → value at 5 s") << 5000 << 25000 << true << 5000;
        QTest::addRow("work 30 s, limit 25 s → empty at 25 s") << 30000 << 25000 << false << 25000;
        QTest::addRow("work 0 s → value at 0 s") << 0 << 10 << true << 0;
    }
    void limitsAwaits()
    {
        QFETCH(int, workMs);
        QFETCH(int, limitMs);
        QFETCH(bool, inTime);
        QFETCH(int, finishedAt);
        FakeClock clock;
        const auto result = syncAwait(clock, limited(clock, Millis(workMs), Millis(limitMs)));
        QCOMPARE(result.has_value(), inTime);
        if (inTime)
            QCOMPARE(*result, 7);
        // syncAwait must return at the moment the race is decided: for 30 s of work under a 25 s
        // limit that is 25000, not 30000.
        QCOMPARE(clock.now(), finishedAt);
        // The loser of the race leaves nothing behind: no stray limit timer,
        // and a late value is dropped without effect.
        QVERIFY(clock.runUntilIdle());
        QCOMPARE(clock.pendingTimers(), 0);
    }

    void withTimeoutRethrowsInTimeAndSwallowsLateFailures()
    {
        FakeClock clock;
        // The lambda has a name because the coroutine reads clock through the closure, which must
        // live until the task is done.
        auto early = [&]() -> QCoro::Task<std::optional<int>> {
            co_return co_await corvane::withTimeout(clock, failAfter<int>(clock, 1s, "boom"), 5s);
        };
        // The failure at 1 s beats the 5 s limit, so it reaches the awaiter as an exception and
        // not as an empty result.
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, syncAwait(clock, early()));
        auto late = [&]() -> QCoro::Task<std::optional<int>> {
            co_return co_await corvane::withTimeout(clock, failAfter<int>(clock, 9s, "boom"), 5s);
        };
        // Here the limit wins at 5 s, four seconds before the work fails.
        QCOMPARE(syncAwait(clock, late()), std::nullopt);
        QVERIFY(clock.runUntilIdle()); // the late failure is swallowed
    }

    void destroyedSleeperWithdrawsItsTimer()
    {
        FakeClock clock;
        {
            // A frame destroyed while asleep destroys its awaiter; the
            // wake-up must go with it or the clock resumes freed memory.
            SleepAwaiter awaiter = clock.sleep(1s);
            // Moving must leave one owner of the wake-up, so that the two destructors do not both
            // act on it.
            SleepAwaiter moved(std::move(awaiter));
            // A no-op handle takes the place of a suspended coroutine; resuming it would do
            // nothing.
            moved.await_suspend(std::noop_coroutine());
            QCOMPARE(clock.pendingTimers(), 1);
        }
        QCOMPARE(clock.pendingTimers(), 0);
    }

    void singleShotSkipsDeadContext()
    {
        FakeClock clock;
        int calls = 0;
        auto *context = new QObject;
        clock.singleShot(1s, context, [&] { ++calls; });
        // The context dies before the timer is due, and the callback must go with it.
        delete context;
        clock.advance(2s);
        QCOMPARE(calls, 0);
    }

    void realClockSleepsAndTimesOut()
    {
        RealClock clock;
        // The outer optional tells whether the await has ended, the inner one whether a value came
        // in time; the wait below needs that difference.
        std::optional<std::optional<int>> fast, slow;
        bool lateEnded = false;
        auto run = [&]() -> QCoro::Task<> {
            fast = co_await corvane::withTimeout(clock, answerAfter(clock, 5ms, 1), 2s);
            slow = co_await corvane::withTimeout(clock, noteEnd(answerAfter(clock, 300ms, 1), &lateEnded), 20ms);
        };
        // Both the closure and the task stay in scope while the event loop runs, because the
        // coroutine uses captured locals.
        auto task = run();
        // 30 s is only the ceiling for a slow machine; the wait ends as soon as slow is set.
        QTRY_VERIFY_WITH_TIMEOUT(slow.has_value(), 30000);
        QCOMPARE(*fast, std::optional<int>(1));
        QCOMPARE(*slow, std::nullopt);
        // The abandoned sleeper still ends on its own; the clock must live
        // until then, or its frame is never freed.
        QTRY_VERIFY_WITH_TIMEOUT(lateEnded, 30000);
    }
};

QTEST_GUILESS_MAIN(ClockTest)
#include "tst_clock.moc"
