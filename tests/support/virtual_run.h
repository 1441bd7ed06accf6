#pragma once

#include "platform/clock.h"
#include "sync_await.h"

#include <QScopeGuard>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

namespace corvane::test {

// Real time a test may spend waiting on real sockets or processes before it
// counts as hung. Far beyond what any normal run needs; nothing is measured
// against it.
constexpr Millis hangLimit = 30s;

// Delivers real events (sockets, processes, queued signals) until
// `condition` holds; virtual time stands still meanwhile. False only when
// the hang limit ran out.
[[nodiscard]] bool pumpUntil(const std::function<bool()> &condition);

// Runs `task`, noting in `endedAt` the moment it ended.
template<typename T> QCoro::Task<T> stampEnd(const Clock *clock, QCoro::Task<T> task, std::shared_ptr<qint64> endedAt)
{
    // Noted whether the task returns or throws.
    const auto stamp = qScopeGuard([&] { *endedAt = clock->now(); });
    co_return co_await std::move(task);
}

// A task on virtual time that also waits on real sockets or processes.
// Virtual time moves only when the test moves it; result() pumps real events
// until the task has ended, and endedAt() tells at which virtual moment it
// did.
template<typename T> class VirtualRun {
public:
    VirtualRun(const Clock &clock, QCoro::Task<T> task)
        : m_state(std::make_shared<AwaitState<T>>())
        , m_endedAt(std::make_shared<qint64>(-1))
    {
        driveToState<T>(stampEnd(&clock, std::move(task), m_endedAt), m_state);
    }

    // -1 while the task runs.
    qint64 endedAt() const { return *m_endedAt; }

    // The task's value, or what it threw; throws when it never ended.
    T result() const
    {
        if (!pumpUntil([this] { return m_state->done; }))
            throw std::runtime_error("hung: still running after " + std::to_string(hangLimit.count()) + " ms");
        if (m_state->error)
            std::rethrow_exception(m_state->error);
        return *m_state->value;
    }

private:
    std::shared_ptr<AwaitState<T>> m_state;
    std::shared_ptr<qint64> m_endedAt;
};

} // namespace corvane::test
