// A share link turned into the core's configuration, in both route modes:
// either a complete JSON document or one of the two documented failures.
#include "fuzz_input.h"
#include "platform/service_config.h"
#include "xray/client_config.h"
#include "xray/share_link.h"
#include "xray/split_routing.h"
#include "xray/unsupported_protocol.h"
#include "xray/v2ray_compatibility.h"
#include "xray/xray_config.h"

using namespace corvane;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static const ServiceConfig service = ServiceConfig::builtIn();
    if (size == 0)
        return 0;
    // The first byte picks the route mode; the rest is the link.
    const bool bypassRu = data[0] & 1;
    const QString link = fuzz::textOf(data + 1, size - 1);
    std::string text;
    try {
        text = clientConfigText(link, bypassRu, service);
    } catch (const UnsupportedProtocolException &) {
        return 0;
    } catch (const InvalidShareLinkException &) {
        return 0;
    }
    const auto document = nlohmann::json::parse(text, nullptr, false);
    fuzz::expect(document.is_object(), "the core gets one JSON object");
    for (const char *key : { "log", "inbounds", "outbounds", "dns", "routing" })
        fuzz::expect(document.contains(key), "the configuration has all five sections");
    // Whatever a link carries, the check before Debian's v2ray reads it
    // without failing, and names what it finds missing.
    if (const auto lacked = featureV2rayLacks(text))
        fuzz::expect(!lacked->isEmpty(), "a missing feature has a name");

    // The routing step applied twice must not pile up rules or outbounds:
    // a reconnect rewrites the same document.
    auto config = xrayConfigFromLink(link, service);
    applySplitRouting(config, bypassRu, service);
    const std::string once = config.dump();
    applySplitRouting(config, bypassRu, service);
    fuzz::expect(config.dump() == once, "the routing step is idempotent");
    return 0;
}
