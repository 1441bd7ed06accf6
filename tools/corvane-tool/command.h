#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace corvane::tool {

// Exit codes shared by every command.
inline constexpr int exitOk = 0;
inline constexpr int exitBadInput = 2;
inline constexpr int exitUsage = 64;

struct Command {
    QString name;
    // One line: the arguments after the command name.
    QString usage;
    // Receives the arguments after the command name; answers the exit code.
    std::function<int(const QStringList &arguments)> run;
};

// Called from a static initialiser in each command's file, so adding a
// command touches no other file.
bool registerCommand(Command command);
const QList<Command> &commands();

} // namespace corvane::tool
