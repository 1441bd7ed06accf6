#pragma once

#include "platform/real_clock.h"
#include "sync_await.h"

#include <QCoreApplication>

#include <stdexcept>
#include <string>

namespace corvane::test {

// For tests that talk to real processes, sockets or system services: runs
// the event loop until `task` finishes, at most `limit` of real time on
// `clock`. Answers the value and rethrows what the task threw; a task still
// running at the limit throws "did not finish within N ms" instead of
// hanging the test.
template<typename T> T realAwait(RealClock &clock, QCoro::Task<T> task, Millis limit = 10s)
{
    auto state = std::make_shared<AwaitState<std::optional<T>>>();
    driveToState<std::optional<T>>(withTimeout(clock, std::move(task), limit), state);
    while (!state->done)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    if (state->error)
        std::rethrow_exception(state->error);
    if (!*state->value)
        throw std::runtime_error("did not finish within " + std::to_string(limit.count()) + " ms");
    return std::move(**state->value);
}

// As above for a task without a value.
inline void realAwait(RealClock &clock, QCoro::Task<> task, Millis limit = 10s)
{
    realAwait<bool>(clock, finished(std::move(task)), limit);
}

} // namespace corvane::test
