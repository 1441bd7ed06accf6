/*
 * Runs tasks nobody awaits by wrapping them in a coroutine that turns a failure into a log line.
 */
#include "common/detached.h"

#include "common/failure.h"

namespace corvane {

namespace {

// The category is held by reference and the text by pointer, so both must outlive the task; the
// task itself is owned by value.
QCoro::Task<> guard(QCoro::Task<> task, const QLoggingCategory &category, const char *what)
{
    try {
        co_await std::move(task);
    } catch (const std::exception &e) {
        qCWarning(category) << what << "failed:" << failureText(e);
    } catch (...) {
        qCWarning(category) << what << "failed";
    }
}

} // namespace

void runDetached(QCoro::Task<> task, const QLoggingCategory &category, const char *what)
{
    // A QCoro task starts at once and runs on after its handle is dropped.
    guard(std::move(task), category, what);
}

} // namespace corvane
