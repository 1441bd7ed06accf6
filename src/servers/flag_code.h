#pragma once

#include <QString>

#include <optional>

namespace corvane {

// The two-letter lower-case country code of a flag emoji ("🇺🇸" → "us"),
// which names its image; absent for anything that is not exactly two
// regional-indicator symbols ("🌐", plain letters).
std::optional<QString> flagCodeOf(const QString &flag);

} // namespace corvane
