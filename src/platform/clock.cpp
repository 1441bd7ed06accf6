#include "platform/clock.h"

Q_LOGGING_CATEGORY(lcClock, "corvane.clock")

namespace corvane {

SleepAwaiter Clock::sleep(Millis delay)
{
    return SleepAwaiter(*this, delay);
}

void Clock::singleShot(Millis delay, QObject *context, std::function<void()> fn)
{
    schedule(delay, Millis { 0 }, [guard = QPointer<QObject>(context), fn = std::move(fn)] {
        if (guard)
            fn();
    });
}

void PeriodicTimer::start(Millis period, std::function<void()> tick)
{
    stop();
    // The clock may still hold a copy of an older tick while it runs; a shared
    // callback keeps whichever one is running alive until it returns.
    auto shared = std::make_shared<std::function<void()>>(std::move(tick));
    m_timer = m_clock.schedule(period, period, [shared] { (*shared)(); });
}

void PeriodicTimer::stop()
{
    if (m_timer != 0)
        m_clock.unschedule(std::exchange(m_timer, 0));
}

namespace detail {

void logLateFailure(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const std::exception &e) {
        qCDebug(lcClock) << "late failure after a time limit was ignored:" << e.what();
    } catch (...) {
        qCDebug(lcClock) << "late failure after a time limit was ignored";
    }
}

} // namespace detail

QCoro::Task<bool> withTimeout(Clock &clock, QCoro::Task<> task, Millis limit)
{
    auto race = co_await detail::runRace<void>(clock, std::move(task), limit);
    co_return race->value;
}

} // namespace corvane
