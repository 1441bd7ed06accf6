/*
 * Turns the command line into a DemoOptions or a single error text. The options are declared with
 * their defaults, the line is parsed, and the values are then checked one after another; the first
 * bad one sets the error and returns nothing, so a caller does not see half-filled options.
 */
#include "demo_options.h"

#include <QCommandLineParser>

namespace corvane {

std::optional<DemoOptions> parseOptions(const QStringList &arguments, QString *error)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Loopback stand-in for the Corvane service."));
    // Declared without a default, like the other two file options, so leaving it out reads as an
    // empty string.
    const QCommandLineOption seed(
        QStringLiteral("seed"), QStringLiteral("State to start from (JSON)."), QStringLiteral("file"));
    const QCommandLineOption port(QStringLiteral("port"), QStringLiteral("Port to listen on; 0 picks a free one."),
        QStringLiteral("n"), QStringLiteral("0"));
    const QCommandLineOption address(QStringLiteral("address"), QStringLiteral("Loopback address to listen on."),
        QStringLiteral("ip"), QStringLiteral("127.0.0.1"));
    const QCommandLineOption stateOut(QStringLiteral("state-out"),
        QStringLiteral("Where to save the state on exit; it can seed the next run."), QStringLiteral("file"));
    const QCommandLineOption printConfig(QStringLiteral("print-config"),
        QStringLiteral("Where to write the client's development override."), QStringLiteral("file"));
    const QCommandLineOption supportReplyAfter(QStringLiteral("support-reply-after"),
        QStringLiteral("Milliseconds after which the staff answer a user's message by themselves; 0: never."),
        QStringLiteral("ms"), QStringLiteral("0"));
    const QCommandLineOption setupDownload(QStringLiteral("setup-download"),
        QStringLiteral("How the setup program is served: whole, no-length, cut-short or 404."), QStringLiteral("mode"),
        QStringLiteral("whole"));
    parser.addOptions({ seed, port, address, stateOut, printConfig, supportReplyAfter, setupDownload });
    // parse() reports a bad line to the caller, where process() would print the message and exit
    // the program. It takes the first argument as the program's name and skips it.
    if (!parser.parse(arguments)) {
        *error = parser.errorText();
        return std::nullopt;
    }
    // Every setting is a named option, so a stray word is refused here instead of being silently
    // ignored.
    if (!parser.positionalArguments().isEmpty()) {
        *error = QStringLiteral("unexpected argument: %1").arg(parser.positionalArguments().first());
        return std::nullopt;
    }

    DemoOptions options;
    options.seedPath = parser.value(seed);
    if (options.seedPath.isEmpty()) {
        *error = QStringLiteral("--seed FILE is required");
        return std::nullopt;
    }
    bool portOk = false;
    // Read into a wider type so the range can be checked before the cast: 70000 is refused here,
    // while narrowing it directly would give 4464.
    const uint portNumber = parser.value(port).toUInt(&portOk);
    if (!portOk || portNumber > 65535) {
        *error = QStringLiteral("--port: not a port number: %1").arg(parser.value(port));
        return std::nullopt;
    }
    options.port = static_cast<quint16>(portNumber);
    if (!options.address.setAddress(parser.value(address)) || !options.address.isLoopback()) {
        *error = QStringLiteral("refusing to listen on %1: only loopback addresses are allowed")
                     .arg(parser.value(address));
        return std::nullopt;
    }
    bool delayOk = false;
    options.supportReplyAfterMs = parser.value(supportReplyAfter).toInt(&delayOk);
    // toInt() reads "-5" without complaint, so negative delays need a test of their own.
    if (!delayOk || options.supportReplyAfterMs < 0) {
        *error = QStringLiteral("--support-reply-after: not a number of milliseconds: %1")
                     .arg(parser.value(supportReplyAfter));
        return std::nullopt;
    }
    // The option's help text above spells out the mode names as well, so keep it in step when the
    // modes change.
    const auto download = setupDownloadFromName(parser.value(setupDownload));
    if (!download) {
        *error = QStringLiteral("--setup-download: not a mode: %1").arg(parser.value(setupDownload));
        return std::nullopt;
    }
    options.setupDownload = *download;
    // Neither path is checked here; an empty one means the option was not given.
    options.stateOutPath = parser.value(stateOut);
    options.printConfigPath = parser.value(printConfig);
    return options;
}

} // namespace corvane
