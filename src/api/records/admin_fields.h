#pragma once

#include "api/json_text.h"

#include <QDateTime>

#include <optional>

// Reads the administration answers need beyond the common ones.
namespace corvane::json {

// Any JSON number cut towards zero, or none when null or absent.
std::optional<qint64> optionalTruncated(const Json &object, const char *key);
// Any JSON number as a real, or none when null or absent.
std::optional<double> optionalReal(const Json &object, const char *key);
// A JSON true or false that must be present (null fails).
bool requiredBoolean(const Json &object, const char *key);
// Whole Unix seconds as a moment (kept in UTC; shown in local time).
QDateTime requiredMoment(const Json &object, const char *key);
std::optional<QDateTime> optionalMoment(const Json &object, const char *key);

} // namespace corvane::json
