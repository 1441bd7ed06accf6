// `corvane-tool link <share-link>`: what the client reads from one link.
#include "command_support.h"

#include <nlohmann/json.hpp>

#include <iostream>

namespace corvane::tool {

namespace {

// Keeps a missing value apart from an empty one: no text gives null and an empty text gives "", so
// the key is in the output either way.
nlohmann::ordered_json textOrNull(const std::optional<QString> &text)
{
    return text ? nlohmann::ordered_json(text->toStdString()) : nlohmann::ordered_json(nullptr);
}

int describeLink(const QStringList &arguments)
{
    // serverArgument changes this only on failure, and has printed the reason by then.
    int exitCode = exitOk;
    const auto server = serverArgument(QStringLiteral("link"), arguments, exitCode);
    if (!server)
        return exitCode;
    // ordered_json prints the keys in the order written here, where the plain json type would sort
    // them. QString goes through toStdString because the library expects UTF-8.
    const nlohmann::ordered_json description {
        { "protocol", protocolName(server->protocol).toStdString() },
        { "name", server->name.toStdString() },
        { "exitPlace", textOrNull(server->exitPlace) },
        { "host", server->host.toStdString() },
        { "port", server->port },
        { "displayName", server->displayName().toStdString() },
        { "flag", server->flag().toStdString() },
        { "variantLabel", server->variantLabel().toStdString() },
        { "placeKey", server->placeKey().toStdString() },
        { "realitySni", textOrNull(server->realitySni()) },
    };
    std::cout << description.dump(2) << std::endl;
    return exitOk;
}

// Nothing reads the constant; it exists for the registration its initialiser performs.
[[maybe_unused]] const bool registered
    = registerCommand({ QStringLiteral("link"), QStringLiteral("<share-link>"), describeLink });

} // namespace

} // namespace corvane::tool
