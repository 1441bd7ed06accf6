// xray-config: prints the core configuration the client would write for a
// share link, so support can see exactly what a server link turns into.
#include "command.h"
#include "common/failure.h"
#include "platform/service_config.h"
#include "state/route_mode.h"
#include "xray/client_config.h"
#include "xray/split_routing.h"

#include <QTextStream>

#include <nlohmann/json.hpp>

#include <cstdio>
#include <optional>

namespace corvane::tool {

namespace {

// The defaults are what a bare link gets: smart routing and the text exactly as generated.
struct XrayConfigRequest {
    QString link;
    RouteMode mode = RouteMode::smart;
    bool pretty = false;
};

std::optional<XrayConfigRequest> requestFrom(const QStringList &arguments, QTextStream &err)
{
    XrayConfigRequest request;
    // Tracked apart from the text, so an empty argument also counts as the link and a second one
    // is still refused.
    bool haveLink = false;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &argument = arguments[i];
        if (argument == QLatin1String("--pretty")) {
            request.pretty = true;
        } else if (argument == QLatin1String("--route")) {
            // The bound is tested before `++i` consumes the value. For `LINK --route off`, i is 1,
            // index 2 is read and the loop then ends; with --route last, nothing is read and the
            // mode stays empty, just as for an unknown name.
            const auto mode = i + 1 < arguments.size() ? routeModeFromName(arguments[++i]) : std::nullopt;
            if (!mode) {
                err << "xray-config: --route takes smart, custom or off\n";
                return std::nullopt;
            }
            request.mode = *mode;
        } else if (argument.startsWith(QLatin1String("--")) || haveLink) {
            err << "xray-config: unexpected argument \"" << argument << "\"\n";
            return std::nullopt;
        } else {
            request.link = argument;
            haveLink = true;
        }
    }
    if (!haveLink) {
        err << "xray-config: a share link is required\n";
        return std::nullopt;
    }
    return request;
}

int printXrayConfig(const QStringList &arguments)
{
    QTextStream err(stderr);
    // requestFrom has already written the reason to `err` when it returns nothing.
    const auto request = requestFrom(arguments, err);
    if (!request)
        return exitUsage;
    std::string text;
    try {
        // Uses the built-in service configuration, so the environment does not change the output,
        // unlike in the connect command.
        text = clientConfigText(request->link, bypassRuFor(request->mode), ServiceConfig::builtIn());
    } catch (const Failure &failure) {
        err << failureText(failure) << '\n';
        return exitBadInput;
    }
    // Parsed into ordered_json so that indenting keeps the order of the keys; the plain json type
    // would sort them.
    if (request->pretty)
        text = nlohmann::ordered_json::parse(text).dump(2);
    text += '\n';
    // Written as raw bytes with an explicit length, so the UTF-8 text passes through no text
    // codec.
    std::fwrite(text.data(), 1, text.size(), stdout);
    return exitOk;
}

[[maybe_unused]] const bool registered = registerCommand({ QStringLiteral("xray-config"),
    QStringLiteral("<share-link> [--route smart|custom|off] [--pretty]"), printXrayConfig });

} // namespace

} // namespace corvane::tool
