#pragma once

#include "platform/clock.h"

#include <functional>

namespace corvane {

// Collapses a burst of triggers into one call after a quiet `delay`: every
// trigger withdraws the pending call and schedules a new one. Destroying it
// withdraws the pending call, so the action never runs on a dead owner.
class Debounce {
public:
    Debounce(Clock &clock, Millis delay, std::function<void()> action);
    ~Debounce() { cancel(); }
    Debounce(const Debounce &) = delete;
    Debounce &operator=(const Debounce &) = delete;

    void trigger();
    void cancel();
    bool isPending() const { return m_timer != 0; }

private:
    Clock &m_clock;
    Millis m_delay;
    std::function<void()> m_action;
    Clock::TimerId m_timer = 0;
};

} // namespace corvane
