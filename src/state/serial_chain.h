#pragma once

#include "platform/clock.h"

#include <QCoro/QCoroTask>

#include <coroutine>
#include <deque>
#include <functional>

namespace corvane {

// Runs asynchronous operations one after another in the order they were
// queued, so the engine never sees two connects or disconnects at once. A
// failing operation hands its failure to its own caller and never stops the
// operations queued behind it.
class SerialChain {
public:
    explicit SerialChain(Clock &clock)
        : m_clock(clock)
    {
    }
    ~SerialChain();
    SerialChain(const SerialChain &) = delete;
    SerialChain &operator=(const SerialChain &) = delete;

    // Operations queued or running; engine status reports are not taken at
    // face value while it is above zero.
    int busy() const { return m_busy; }

    template<typename T> QCoro::Task<T> run(std::function<QCoro::Task<T>()> operation)
    {
        ++m_busy;
        Turn turn(*this);
        co_await turn;
        Release release(*this);
        co_return co_await operation();
    }

private:
    class Turn {
    public:
        explicit Turn(SerialChain &chain)
            : m_chain(chain)
        {
        }
        bool await_ready() noexcept;
        void await_suspend(std::coroutine_handle<> waiter) { m_chain.m_waiting.push_back(waiter); }
        void await_resume() const noexcept { }

    private:
        SerialChain &m_chain;
    };
    struct Release {
        explicit Release(SerialChain &chain)
            : chain(chain)
        {
        }
        ~Release() { chain.finishOne(); }
        SerialChain &chain;
    };

    void finishOne();

    Clock &m_clock;
    int m_busy = 0;
    bool m_running = false;
    std::deque<std::coroutine_handle<>> m_waiting;
    Clock::TimerId m_handOff = 0;
};

} // namespace corvane
