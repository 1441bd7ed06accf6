/*
 * Adapts a task without a value to the templated syncAwait(), which needs one to store.
 */
#include "sync_await.h"

namespace corvane::test {

QCoro::Task<bool> finished(QCoro::Task<> task)
{
    co_await std::move(task);
    co_return true;
}

void syncAwait(FakeClock &clock, QCoro::Task<> task, Millis limit)
{
    syncAwait<bool>(clock, finished(std::move(task)), limit);
}

} // namespace corvane::test
