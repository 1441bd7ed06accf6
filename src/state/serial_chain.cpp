#include "state/serial_chain.h"

namespace corvane {

SerialChain::~SerialChain()
{
    if (m_handOff != 0)
        m_clock.unschedule(m_handOff);
}

bool SerialChain::Turn::await_ready() noexcept
{
    if (m_chain.m_running || !m_chain.m_waiting.empty())
        return false;
    m_chain.m_running = true;
    return true;
}

void SerialChain::finishOne()
{
    --m_busy;
    if (m_waiting.empty()) {
        m_running = false;
        return;
    }
    // The next operation starts from the event loop, not from inside the
    // frame that is just finishing.
    const auto next = m_waiting.front();
    m_waiting.pop_front();
    m_handOff = m_clock.schedule(Millis { 0 }, Millis { 0 }, [this, next] {
        m_handOff = 0;
        next.resume();
    });
}

} // namespace corvane
