#pragma once

#include "platform/clock.h"

#include <stdexcept>

namespace corvane::test {

// A stand-in for slow work: answers `answer` once `delay` has passed on `clock`.
template<typename T> QCoro::Task<T> answerAfter(Clock &clock, Millis delay, T answer)
{
    co_await clock.sleep(delay);
    co_return answer;
}

// A stand-in for slow work that fails with `what` once `delay` has passed.
template<typename T> QCoro::Task<T> failAfter(Clock &clock, Millis delay, const char *what)
{
    co_await clock.sleep(delay);
    throw std::runtime_error(what);
}

} // namespace corvane::test
