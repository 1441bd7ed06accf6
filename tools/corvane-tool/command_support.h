#pragma once

#include "command.h"
#include "servers/vpn_server.h"

#include <QCoro/QCoroTask>
#include <QEventLoop>
#include <QTextStream>

#include <exception>
#include <memory>
#include <optional>

// What the commands about one server share: reading the link argument and
// running an asynchronous probe to its end.
namespace corvane::tool {

// The server of the one share-link argument. Otherwise says why on standard
// error and leaves the exit code in `exitCode`.
inline std::optional<VpnServer> serverArgument(const QString &command, const QStringList &arguments, int &exitCode)
{
    QTextStream err(stderr);
    if (arguments.size() != 1) {
        err << "usage: corvane-tool " << command << " <share-link>\n";
        exitCode = exitUsage;
        return std::nullopt;
    }
    auto server = VpnServer::tryParse(arguments.first());
    if (!server) {
        err << command << ": not a vless, hysteria2 or hy2 share link with a host\n";
        exitCode = exitBadInput;
    }
    return server;
}

namespace detail {

template<typename T> struct TaskOutcome {
    std::optional<T> value;
    std::exception_ptr error;
    bool done = false;
    QEventLoop loop;
};

template<typename T> QCoro::Task<> settle(QCoro::Task<T> task, std::shared_ptr<TaskOutcome<T>> outcome)
{
    try {
        outcome->value = co_await std::move(task);
    } catch (...) {
        outcome->error = std::current_exception();
    }
    outcome->done = true;
    outcome->loop.quit();
}

} // namespace detail

// A command's whole run is one task: this runs the tool's event loop until it
// finishes, then answers its value or rethrows its failure. Time limits are
// the task's own business (its clock).
template<typename T> T runTask(QCoro::Task<T> task)
{
    auto outcome = std::make_shared<detail::TaskOutcome<T>>();
    detail::settle<T>(std::move(task), outcome);
    if (!outcome->done)
        outcome->loop.exec();
    if (outcome->error)
        std::rethrow_exception(outcome->error);
    return std::move(*outcome->value);
}

} // namespace corvane::tool
