/*
 * Awaits the process runner and turns a result that never started into a thrown failure, leaving
 * callers with output and exit codes.
 */
#include "vpn/system_tool.h"

#include "common/failure.h"

namespace corvane {

QCoro::Task<ProcessResult> runSystemTool(ProcessRunner &runner, QString program, QStringList arguments, Millis limit)
{
    auto result = co_await runner.run(program, std::move(arguments), limit);
    if (!result.started)
        throw Failure(QStringLiteral("Не удалось запустить системную программу «%1»").arg(program));
    co_return result;
}

} // namespace corvane
