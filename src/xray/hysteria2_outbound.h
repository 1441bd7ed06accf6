#pragma once

#include <nlohmann/json.hpp>

namespace corvane {

class ShareLink;

// The proxy outbound of a hysteria2 ("hysteria2://" or "hy2://") link.
// Throws UnsupportedProtocolException when the link carries no password
// and InvalidShareLinkException when it names no host.
nlohmann::ordered_json hysteria2Outbound(const ShareLink &link);

} // namespace corvane
