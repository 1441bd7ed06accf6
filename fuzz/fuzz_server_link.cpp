// A share link as it comes from a subscription, through the reading and every
// getter the server list shows.
#include "fuzz_input.h"
#include "servers/vpn_server.h"

using namespace corvane;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QString text = fuzz::textOf(data, size);
    const auto server = VpnServer::tryParse(text);
    if (!server)
        return 0;
    fuzz::expect(server->link == text.trimmed(), "the link is kept trimmed");
    fuzz::expect(!server->name.isEmpty(), "a server's name is never empty");
    fuzz::expect(!server->host.isEmpty(), "a server's host is never empty");
    // Their text is free-form; reaching them at all is the check.
    (void)server->displayName();
    fuzz::expect(!server->flag().isEmpty(), "a server always has a flag");
    (void)server->variantLabel();
    fuzz::expect(server->placeKey().endsWith(QLatin1Char('|') + server->host), "the place key ends with the host");
    if (const auto sni = server->realitySni())
        fuzz::expect(!sni->isEmpty(), "a camouflage name is never empty");
    return 0;
}
