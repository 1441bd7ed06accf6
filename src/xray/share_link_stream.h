#pragma once

#include <QString>

#include <nlohmann/json.hpp>

namespace corvane {

class ShareLink;

// The transport type a vless link asks for: its "type" parameter, "tcp"
// when that is missing or empty.
QString transportTypeOf(const ShareLink &link);

// The "streamSettings" of a vless link's proxy outbound: network, security,
// the transport block and the security block. Members a link leaves out
// are null here; the document is cleaned as a whole afterwards.
nlohmann::ordered_json shareLinkStreamSettings(const ShareLink &link);

} // namespace corvane
