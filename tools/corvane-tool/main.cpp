/*
 * Picks a command by its first argument and hands it the rest, returning the command's result as
 * the exit code. The commands register themselves during static initialisation, so the list is
 * filled before main starts and a new command needs no change here. The application object is
 * created before any command runs, since commands may run its event loop.
 */
#include "command.h"

#include <QCoreApplication>
#include <QTextStream>

#include <algorithm>

using namespace corvane::tool;

static void printUsage(QTextStream &out)
{
    out << "usage: corvane-tool <command> [arguments]\n";
    // Sorted for display, as the order of registration across source files is not fixed.
    QList<Command> sorted = commands();
    std::sort(sorted.begin(), sorted.end(), [](const Command &a, const Command &b) { return a.name < b.name; });
    for (const Command &command : sorted)
        out << "  corvane-tool " << command.name << ' ' << command.usage << '\n';
}

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    // The client's names: the tool's sessions share its journal and stored
    // files, so either one's clean-up finds what the other left.
    QCoreApplication::setOrganizationName(QStringLiteral("Corvane"));
    QCoreApplication::setApplicationName(QStringLiteral("Corvane"));
    QStringList arguments = app.arguments().mid(1);
    QTextStream err(stderr);
    if (arguments.isEmpty() || arguments.first() == "--help" || arguments.first() == "-h") {
        QTextStream out(stdout);
        // Asking for help prints to standard output and succeeds; giving no arguments prints the
        // same text to standard error and is a usage error.
        printUsage(arguments.isEmpty() ? err : out);
        return arguments.isEmpty() ? exitUsage : exitOk;
    }
    const QString name = arguments.takeFirst();
    for (const Command &command : commands()) {
        if (command.name == name)
            return command.run(arguments);
    }
    err << "corvane-tool: unknown command \"" << name << "\"\n";
    printUsage(err);
    return exitUsage;
}
