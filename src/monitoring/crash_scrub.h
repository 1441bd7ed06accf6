#pragma once

#include <QString>

#include <nlohmann/json.hpp>

namespace corvane {

// Replaces e-mail addresses, dotted quads and lower-case UUIDs, in that
// order, with "[email]", "[ip]" and "[id]".
QString scrubText(const QString &text);

// The before-send hook: drops the user record and scrubs every exception
// value and breadcrumb message. Changes `event` in place, returns it and
// never drops it. `hint` is ignored.
nlohmann::json &scrub(nlohmann::json &event, const nlohmann::json &hint);

} // namespace corvane
