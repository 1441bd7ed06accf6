#pragma once

#include <QString>
#include <QStringList>

namespace corvane::test {

// One finished run of corvane-tool: its exit code (-1 when it crashed or
// hung) and what it printed.
struct ToolRun {
    int exitCode = -1;
    QString out;
    QString err;
};

// Runs the built corvane-tool with `arguments` and waits up to 15 seconds.
ToolRun runTool(const QStringList &arguments);

} // namespace corvane::test
