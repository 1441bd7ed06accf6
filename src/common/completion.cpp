/*
 * Lets coroutines wait for a one-time event through a flag, a result and a signal.
 */
#include "common/completion.h"

#include <QCoro/QCoroSignal>

namespace corvane {

void Completion::finish(bool ok)
{
    if (m_done)
        return;
    // Both fields are set before the signal, so a woken waiter reads the final result.
    m_done = true;
    m_ok = ok;
    Q_EMIT finished();
}

QCoro::Task<bool> Completion::wait(std::shared_ptr<Completion> completion)
{
    // The signal fires once, so waiting for it after the fact would never end. The shared pointer
    // held by value keeps the object alive while suspended.
    if (!completion->m_done)
        co_await qCoro(completion.get(), &Completion::finished);
    co_return completion->m_ok;
}

QCoro::Task<> Completion::finishAfter(std::shared_ptr<Completion> done, QCoro::Task<> work)
{
    std::exception_ptr failure;
    try {
        co_await work;
    } catch (...) {
        failure = std::current_exception();
    }
    // Reached on both paths; waiters get true even when the work threw, and the exception goes
    // only to whoever awaits this task.
    done->finish();
    if (failure)
        std::rethrow_exception(failure);
}

} // namespace corvane
