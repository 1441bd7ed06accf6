#pragma once

#include <QObject>

#include <coroutine>
#include <deque>
#include <utility>

namespace corvane {

// Lets at most `capacity` holders through at once; the others wait in
// arrival order. Probing a thousand servers at once would otherwise open a
// thousand sockets and run out of file descriptors. The gate must outlive
// every coroutine waiting at it.
class ConcurrencyGate {
public:
    explicit ConcurrencyGate(int capacity);
    ConcurrencyGate(const ConcurrencyGate &) = delete;
    ConcurrencyGate &operator=(const ConcurrencyGate &) = delete;

    // Held while inside; leaving hands the place to the next waiter.
    class Pass {
    public:
        explicit Pass(ConcurrencyGate *gate)
            : m_gate(gate)
        {
        }
        Pass(Pass &&other) noexcept
            : m_gate(std::exchange(other.m_gate, nullptr))
        {
        }
        Pass(const Pass &) = delete;
        Pass &operator=(const Pass &) = delete;
        Pass &operator=(Pass &&) = delete;
        ~Pass()
        {
            if (m_gate)
                m_gate->leave();
        }

    private:
        ConcurrencyGate *m_gate;
    };

    class Entry {
    public:
        explicit Entry(ConcurrencyGate &gate)
            : m_gate(gate)
        {
        }
        bool await_ready();
        void await_suspend(std::coroutine_handle<> handle);
        Pass await_resume() { return Pass(&m_gate); }

    private:
        ConcurrencyGate &m_gate;
    };

    // `auto entry = gate.enter(); auto pass = co_await entry;`
    Entry enter() { return Entry(*this); }

    int inside() const { return m_inside; }
    int waiting() const { return int(m_waiters.size()); }

private:
    void leave();

    const int m_capacity;
    int m_inside = 0;
    std::deque<std::coroutine_handle<>> m_waiters;
    // Waiters are resumed from the event loop, never from inside the leaving
    // coroutine, so a chain of quick probes cannot nest ever deeper.
    QObject m_resumer;
};

} // namespace corvane
