#pragma once

#include <QByteArray>
#include <QString>

#include <nlohmann/json.hpp>

#include <optional>

namespace corvane {

using Json = nlohmann::ordered_json;

// Decodes bytes received from outside as JSON: strict UTF-8, one complete
// value, nesting no deeper than the service ever sends. Empty when the bytes
// are not such a value (an empty body included); never throws.
std::optional<Json> parseJsonText(const QByteArray &bytes);

// Compact one-line JSON text of `value`, UTF-8 encoded.
QByteArray jsonBytes(const Json &value);
QString jsonText(const Json &value);

} // namespace corvane
