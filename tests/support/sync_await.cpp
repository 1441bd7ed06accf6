#include "sync_await.h"

namespace corvane::test {

void syncAwait(FakeClock &clock, QCoro::Task<> task, Millis limit)
{
    auto wrapped = [](QCoro::Task<> t) -> QCoro::Task<bool> {
        co_await std::move(t);
        co_return true;
    };
    syncAwait<bool>(clock, wrapped(std::move(task)), limit);
}

} // namespace corvane::test
