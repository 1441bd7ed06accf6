#pragma once

#include <QString>

#include <optional>
#include <string>

namespace corvane {

// The first thing in a core configuration that Debian's v2ray (4.34) cannot
// do, named for a person ("REALITY", "XTLS Vision", "gRPC"…); none when it
// runs the configuration as written. v2ray skips settings it does not know
// instead of refusing them, so without this check a REALITY server would be
// dialled as plain VLESS and a Vision flow dropped without a word.
std::optional<QString> featureV2rayLacks(const std::string &configText);

} // namespace corvane
