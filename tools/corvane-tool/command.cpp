/*
 * Keeps the registered commands in a list built on first use, so static initialisers may run in
 * any order.
 */
#include "command.h"

namespace corvane::tool {

static QList<Command> &registry()
{
    static QList<Command> all;
    return all;
}

bool registerCommand(Command command)
{
    registry().append(std::move(command));
    return true;
}

const QList<Command> &commands()
{
    return registry();
}

} // namespace corvane::tool
