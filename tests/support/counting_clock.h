#pragma once

#include "fake_clock.h"

namespace corvane::test {

// Virtual time that counts the timers armed on it. Code that races a real
// socket or process against a limit arms the limit as it starts to wait, so
// a test pumps real events until the count shows that wait, and only then
// moves time.
class CountingClock final : public Clock {
public:
    qint64 now() const override { return m_time.now(); }
    QDateTime wallNow() const override { return m_time.wallNow(); }
    TimerId schedule(Millis delay, Millis period, std::function<void()> callback) override
    {
        ++m_armed;
        return m_time.schedule(delay, period, std::move(callback));
    }
    void unschedule(TimerId id) override { m_time.unschedule(id); }

    void advance(Millis by) { m_time.advance(by); }
    // Timers armed so far, fired and withdrawn ones included.
    int armed() const { return m_armed; }

private:
    FakeClock m_time;
    int m_armed = 0;
};

} // namespace corvane::test
