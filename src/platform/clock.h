#pragma once

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QLoggingCategory>
#include <QObject>
#include <QPointer>

#include <chrono>
#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

Q_DECLARE_LOGGING_CATEGORY(lcClock)

namespace corvane {

using Millis = std::chrono::milliseconds;
using namespace std::chrono_literals;

class SleepAwaiter;

// The one source of time for the product. Every wait, timer and time limit
// goes through it so that state machines can be driven in virtual time.
// Implementations must outlive every coroutine and timer that uses them.
class Clock {
public:
    using TimerId = quint64;

    virtual ~Clock() = default;

    // Monotonic milliseconds since an arbitrary origin; never goes back.
    virtual qint64 now() const = 0;
    // Wall-clock time (UTC); moves with now() in virtual time.
    virtual QDateTime wallNow() const = 0;
    // Calls `callback` once after `delay`, then every `period` when it is
    // positive, until unscheduled. Ids are never reused. The callback runs on
    // the thread that owns the clock.
    virtual TimerId schedule(Millis delay, Millis period, std::function<void()> callback) = 0;
    // Withdraws a timer. Unknown ids and fired one-shots are ignored, so a
    // stale cancel can never hit a newer timer.
    virtual void unschedule(TimerId id) = 0;

    // Suspends the awaiting coroutine for `delay` (at least one loop turn).
    SleepAwaiter sleep(Millis delay);
    // Runs `fn` after `delay` unless `context` died meanwhile.
    void singleShot(Millis delay, QObject *context, std::function<void()> fn);
};

class SleepAwaiter {
public:
    SleepAwaiter(Clock &clock, Millis delay)
        : m_clock(&clock)
        , m_delay(delay)
    {
    }
    // GCC 12 moves awaiters once before suspending; the timer id must travel.
    SleepAwaiter(SleepAwaiter &&other) noexcept
        : m_clock(other.m_clock)
        , m_delay(other.m_delay)
        , m_timer(std::exchange(other.m_timer, 0))
    {
    }
    SleepAwaiter(const SleepAwaiter &) = delete;
    SleepAwaiter &operator=(const SleepAwaiter &) = delete;
    SleepAwaiter &operator=(SleepAwaiter &&) = delete;
    // A frame destroyed while asleep withdraws its wake-up, or the clock would
    // resume freed memory.
    ~SleepAwaiter()
    {
        if (m_timer != 0)
            m_clock->unschedule(m_timer);
    }

    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> handle)
    {
        m_timer = m_clock->schedule(m_delay, Millis { 0 }, [this, handle] {
            m_timer = 0;
            handle.resume();
        });
    }
    void await_resume() const noexcept { }

private:
    Clock *m_clock;
    Millis m_delay;
    Clock::TimerId m_timer = 0;
};

// A repeating timer owned by one object. Safe to stop, restart or destroy
// from inside its own tick.
class PeriodicTimer {
public:
    explicit PeriodicTimer(Clock &clock)
        : m_clock(clock)
    {
    }
    ~PeriodicTimer() { stop(); }
    PeriodicTimer(const PeriodicTimer &) = delete;
    PeriodicTimer &operator=(const PeriodicTimer &) = delete;

    void start(Millis period, std::function<void()> tick);
    void stop();
    bool isActive() const { return m_timer != 0; }

private:
    Clock &m_clock;
    Clock::TimerId m_timer = 0;
};

namespace detail {

template<typename T> struct RaceValue {
    std::optional<T> value;
    void take(T &&v) { value = std::move(v); }
};
template<> struct RaceValue<void> {
    bool value = false;
};

// Shared between the waiting coroutine, the watcher of the inner task and
// the limit timer; whoever settles it first wakes the waiter.
template<typename T> struct Race : RaceValue<T> {
    explicit Race(Clock &c)
        : clock(c)
    {
    }
    Clock &clock;
    bool settled = false;
    std::exception_ptr error;
    std::coroutine_handle<> waiter;
    Clock::TimerId limitTimer = 0;

    void settle()
    {
        settled = true;
        if (limitTimer != 0) {
            clock.unschedule(limitTimer);
            limitTimer = 0;
        }
        if (auto h = std::exchange(waiter, nullptr))
            h.resume();
    }
};

template<typename T> class RaceAwaiter {
public:
    explicit RaceAwaiter(std::shared_ptr<Race<T>> race)
        : m_race(std::move(race))
    {
    }
    bool await_ready() const noexcept { return m_race->settled; }
    void await_suspend(std::coroutine_handle<> h) { m_race->waiter = h; }
    void await_resume() const noexcept { }

private:
    std::shared_ptr<Race<T>> m_race;
};

void logLateFailure(std::exception_ptr error);

template<typename T> QCoro::Task<> watchRace(QCoro::Task<T> task, std::shared_ptr<Race<T>> race)
{
    try {
        if constexpr (std::is_void_v<T>) {
            co_await std::move(task);
            if (race->settled)
                co_return;
            race->value = true;
        } else {
            T value = co_await std::move(task);
            if (race->settled)
                co_return;
            race->take(std::move(value));
        }
        race->settle();
    } catch (...) {
        if (race->settled) {
            logLateFailure(std::current_exception());
            co_return;
        }
        race->error = std::current_exception();
        race->settle();
    }
}

// Runs `task` against a limit timer and answers the settled race.
template<typename T> QCoro::Task<std::shared_ptr<Race<T>>> runRace(Clock &clock, QCoro::Task<T> task, Millis limit)
{
    auto race = std::make_shared<Race<T>>(clock);
    watchRace<T>(std::move(task), race);
    if (!race->settled) {
        race->limitTimer = clock.schedule(limit, Millis { 0 }, [race] {
            race->limitTimer = 0;
            if (!race->settled)
                race->settle();
        });
        RaceAwaiter<T> awaiter(race);
        co_await awaiter;
    }
    if (race->error)
        std::rethrow_exception(race->error);
    co_return race;
}

} // namespace detail

// Awaits `task` for at most `limit`. Empty on time-out; the task keeps
// running and its late result or failure is dropped, so callers that must
// stop the work (a reply, a process) do that themselves. A failure of the
// task inside the limit is rethrown.
template<typename T>
requires(!std::is_void_v<T>) QCoro::Task<std::optional<T>> withTimeout(Clock &clock, QCoro::Task<T> task, Millis limit)
{
    auto race = co_await detail::runRace<T>(clock, std::move(task), limit);
    co_return std::move(race->value);
}

// As above for a task without a result: true when it finished in time.
QCoro::Task<bool> withTimeout(Clock &clock, QCoro::Task<> task, Millis limit);

} // namespace corvane
