#pragma once

#include <QString>

#include <string>

namespace corvane {

struct ServiceConfig;

// The text of "corvane-xray.json" for a share link: the link's
// configuration with the two local inbounds (SOCKS with UDP on
// 127.0.0.1:10808, HTTP on 127.0.0.1:10809) and the route mode's rules, as
// compact JSON. Throws what xrayConfigFromLink throws.
std::string clientConfigText(const QString &link, bool bypassRu, const ServiceConfig &service);

} // namespace corvane
