#pragma once

#include "api/json_text.h"

#include <QString>

#include <optional>

// Typed reads of the service's JSON objects. Every read either yields the
// value the rule asks for or throws ApiFormatError naming the key, so a
// malformed answer never turns into a silently wrong record.
namespace corvane::json {

// The JSON value of a body; `what` names it when it cannot be read.
Json parse(const QByteArray &body, const char *what);

// `value` itself, when it is an object.
const Json &object(const Json &value, const char *what);

// A text that must be present.
QString requiredText(const Json &object, const char *key);
// A text, or none when null or absent.
std::optional<QString> optionalText(const Json &object, const char *key);
QString textOr(const Json &object, const char *key, const QString &fallback);

// A whole JSON number (5.0 and 1e3 are refused).
qint64 requiredInteger(const Json &object, const char *key);
std::optional<qint64> optionalInteger(const Json &object, const char *key);

// Any JSON number, cut towards zero to a whole number.
qint64 requiredTruncated(const Json &object, const char *key);
qint64 truncatedOr(const Json &object, const char *key, qint64 fallback);

double requiredReal(const Json &object, const char *key);

// A JSON boolean, or `fallback` when null or absent.
bool booleanOr(const Json &object, const char *key, bool fallback);
// True only for the JSON value true; anything else, of any type, is false.
bool isTrue(const Json &object, const char *key);

// Fails the read of `key` with a sentence naming it.
[[noreturn]] void malformed(const char *key);

} // namespace corvane::json
