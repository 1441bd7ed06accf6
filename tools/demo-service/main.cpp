// corvane-demo-service --seed FILE [--port N] [--address IP] [--state-out FILE] [--print-config FILE]
//
// Prints one "domain NAME on http://ADDRESS:PORT" line per domain, then
// "listening on http://ADDRESS:PORT" (the shared port) once it accepts
// connections (after the override file is written), then one "code for
// EMAIL: CODE" line per code request. SIGTERM or SIGINT ends it and saves the state.

#include "demo_config.h"
#include "demo_files.h"
#include "demo_options.h"
#include "demo_server.h"
#include "demo_signals.h"

#include <QCoreApplication>
#include <QDateTime>

#include <cstdio>

using namespace corvane;

namespace {

void printLine(const QString &line)
{
    std::fputs(qPrintable(line + QLatin1Char('\n')), stdout);
    std::fflush(stdout);
}

int failWith(const QString &error)
{
    std::fputs(qPrintable(QStringLiteral("corvane-demo-service: %1\n").arg(error)), stderr);
    return 1;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QString error;
    const std::optional<DemoOptions> options = parseOptions(QCoreApplication::arguments(), &error);
    if (!options)
        return failWith(error);
    std::optional<DemoState> state = loadStateFile(options->seedPath, QDateTime::currentSecsSinceEpoch(), &error);
    if (!state)
        return failWith(error);
    state->supportReplyAfterMs = options->supportReplyAfterMs;
    state->setupDownload = options->setupDownload;
    if (!quitOnTerminationSignals(&error))
        return failWith(error);

    DemoServer server(*state, printLine);
    const quint16 port = server.listen(options->address, options->port);
    if (port == 0)
        return failWith(QStringLiteral("cannot listen on %1").arg(endpointText(options->address, options->port)));
    if (!server.openDomainPorts(options->address, &error))
        return failWith(error);
    if (!options->printConfigPath.isEmpty()
        && !saveJsonFile(
            developmentOverride(server.hosts(), server.domainPorts(), state->probes, options->address, port),
            options->printConfigPath, &error))
        return failWith(error);
    for (const QString &domain : server.hosts().faultDomains()) {
        printLine(QStringLiteral("domain %1 on http://%2")
                      .arg(domain, endpointText(options->address, server.domainPorts().portOf(domain))));
    }
    printLine(QStringLiteral("listening on http://%1").arg(endpointText(options->address, port)));

    const int status = QCoreApplication::exec();
    if (!options->stateOutPath.isEmpty() && !saveStateFile(*state, options->stateOutPath, &error))
        return failWith(error);
    return status;
}
