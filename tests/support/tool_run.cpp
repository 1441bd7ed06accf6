/*
 * Runs the tool as a child process and collects its output once it has ended.
 */
#include "tool_run.h"

#include <QProcess>

namespace corvane::test {

ToolRun runTool(const QStringList &arguments)
{
    QProcess process;
    process.start(QStringLiteral(CORVANE_BINARY_DIR "/tools/corvane-tool/corvane-tool"), arguments);
    ToolRun run;
    if (!process.waitForFinished(15000)) {
        // `exitCode` keeps its default of -1 on this path. The second wait lets the killed process
        // end before `process` is destroyed.
        process.kill();
        process.waitForFinished();
        run.err = QStringLiteral("did not finish");
        return run;
    }
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

} // namespace corvane::test
