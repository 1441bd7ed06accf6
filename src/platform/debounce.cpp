/*
 * Keeps at most one pending one-shot timer on the clock; an id of zero means that none is pending.
 */
#include "platform/debounce.h"

namespace corvane {

Debounce::Debounce(Clock &clock, Millis delay, std::function<void()> action)
    : m_clock(clock)
    , m_delay(delay)
    , m_action(std::move(action))
{
}

void Debounce::trigger()
{
    cancel();
    m_timer = m_clock.schedule(m_delay, Millis { 0 }, [this] {
        // Cleared before the action runs, so that the action may call trigger() and keep the new
        // id.
        m_timer = 0;
        m_action();
    });
}

void Debounce::cancel()
{
    if (m_timer != 0)
        m_clock.unschedule(std::exchange(m_timer, 0));
}

} // namespace corvane
