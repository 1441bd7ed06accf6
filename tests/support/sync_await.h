#pragma once

#include "fake_clock.h"

#include <optional>
#include <stdexcept>
#include <string>

namespace corvane::test {

template<typename T> struct AwaitState {
    bool done = false;
    std::optional<T> value;
    std::exception_ptr error;
};

template<typename T> QCoro::Task<> driveToState(QCoro::Task<T> task, std::shared_ptr<AwaitState<T>> state)
{
    try {
        state->value = co_await std::move(task);
    } catch (...) {
        state->error = std::current_exception();
    }
    state->done = true;
}

// Steps the fake clock from timer to timer until `task` finishes, at most
// `limit` of virtual time. Answers the value and rethrows what the task
// threw; a task still running at the limit throws "did not finish within
// N ms" instead of hanging the test.
template<typename T> T syncAwait(FakeClock &clock, QCoro::Task<T> task, Millis limit = std::chrono::hours(1))
{
    auto state = std::make_shared<AwaitState<T>>();
    driveToState<T>(std::move(task), state);
    const qint64 deadline = clock.now() + limit.count();
    FakeClock::flushEvents();
    while (!state->done && clock.now() < deadline) {
        const auto next = clock.nextDue();
        const qint64 target = next ? std::min(std::max(*next, clock.now()), deadline) : deadline;
        clock.advance(Millis(target - clock.now()));
    }
    if (!state->done)
        throw std::runtime_error("did not finish within " + std::to_string(limit.count()) + " ms");
    if (state->error)
        std::rethrow_exception(state->error);
    return std::move(*state->value);
}

// `task` with a value to wait for: true once it has ended.
QCoro::Task<bool> finished(QCoro::Task<> task);

// The same for a task without a result.
void syncAwait(FakeClock &clock, QCoro::Task<> task, Millis limit = std::chrono::hours(1));

} // namespace corvane::test
