#include "probes/concurrency_gate.h"

#include <QMetaObject>

namespace corvane {

ConcurrencyGate::ConcurrencyGate(int capacity)
    : m_capacity(std::max(1, capacity))
{
}

bool ConcurrencyGate::Entry::await_ready()
{
    if (m_gate.m_inside >= m_gate.m_capacity)
        return false;
    ++m_gate.m_inside;
    return true;
}

void ConcurrencyGate::Entry::await_suspend(std::coroutine_handle<> handle)
{
    m_gate.m_waiters.push_back(handle);
}

void ConcurrencyGate::leave()
{
    if (m_waiters.empty()) {
        --m_inside;
        return;
    }
    // The place passes straight to the next waiter, so a newcomer cannot
    // overtake it while its resumption is queued.
    const auto next = m_waiters.front();
    m_waiters.pop_front();
    QMetaObject::invokeMethod(
        &m_resumer, [next] { next.resume(); }, Qt::QueuedConnection);
}

} // namespace corvane
