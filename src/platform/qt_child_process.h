#pragma once

#include "platform/line_splitter.h"
#include "platform/process_runner.h"

#include <QProcess>

namespace corvane {

// A started QProcess as a ChildProcess: its output split into lines and
// one `exited`, however it ends.
class QtChildProcess final : public ChildProcess {
    Q_OBJECT
public:
    // Starts `program`; answers null with `error` set when it could not.
    static std::unique_ptr<QtChildProcess> start(const QString &program, const QStringList &arguments,
        const QString &workingDirectory, const QProcessEnvironment &environment, QString *error);
    // A child still running is killed, without `exited`.
    ~QtChildProcess() override;

    qint64 pid() const override;
    bool isRunning() const override;
    void kill() override;

private:
    QtChildProcess() = default;
    void readOutput();
    void readErrors();
    void finish(int exitCode, QProcess::ExitStatus status);

    QProcess m_process;
    LineSplitter m_output;
    LineSplitter m_errors;
    bool m_killed = false;
    bool m_exited = false;
};

} // namespace corvane
