#pragma once

#include <QCoro/QCoroTask>

#include <exception>
#include <optional>

namespace corvane {

// The answers of two requests a tab sends at once: each answer, or the
// first failure in the order the requests were named.
template<typename First, typename Second> struct BothAnswers {
    std::optional<First> first;
    std::optional<Second> second;
    std::exception_ptr failure;
};

// Waits for both requests, already under way when they are handed over, so
// neither waits for the other to start; a failure of one still waits for
// the other.
template<typename First, typename Second>
QCoro::Task<BothAnswers<First, Second>> bothAnswers(QCoro::Task<First> first, QCoro::Task<Second> second)
{
    BothAnswers<First, Second> answers;
    try {
        answers.first = co_await std::move(first);
    } catch (...) {
        answers.failure = std::current_exception();
    }
    try {
        answers.second = co_await std::move(second);
    } catch (...) {
        if (!answers.failure)
            answers.failure = std::current_exception();
    }
    co_return answers;
}

} // namespace corvane
