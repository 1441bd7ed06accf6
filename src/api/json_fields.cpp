/*
 * Reads typed values out of JSON objects and turns every mismatch into one kind of exception
 * through malformed(). Public readers combine two steps: present() or required() finds the member,
 * then a converter checks its type. Absent and null are treated alike, but a value of the wrong
 * type fails even where a fallback is given; isTrue() alone never complains about the type.
 */
#include "api/json_fields.h"

#include "api/api_format_error.h"

#include <cmath>
#include <limits>

namespace corvane::json {

namespace {

// The member under `key`, or null when it is absent or JSON null.
const Json *present(const Json &object, const char *key)
{
    // find() on a value that is not an object gives end(), so such a value reads as having no
    // members. The returned pointer leads into the object and is valid only as long as that is.
    const auto it = object.find(key);
    if (it == object.end() || it->is_null())
        return nullptr;
    return &*it;
}

const Json &required(const Json &object, const char *key)
{
    const Json *value = present(object, key);
    if (value == nullptr)
        malformed(key);
    return *value;
}

qint64 wholeNumber(const Json &value, const char *key)
{
    if (value.is_number_unsigned()) {
        // The parser stores non-negative numbers as unsigned, so 9223372036854775808 arrives
        // intact and would turn negative in the cast below.
        if (value.get<quint64>() > quint64(std::numeric_limits<qint64>::max()))
            malformed(key);
        return qint64(value.get<quint64>());
    }
    if (!value.is_number_integer())
        malformed(key);
    return value.get<qint64>();
}

qint64 truncated(const Json &value, const char *key)
{
    // Whole numbers skip the double, which is inexact above 2^53: 9007199254740993 would come back
    // as 9007199254740992.
    if (value.is_number_integer())
        return wholeNumber(value, key);
    if (!value.is_number_float())
        malformed(key);
    // Outside this range the conversion to an integer is undefined.
    const double cut = std::trunc(value.get<double>());
    constexpr double limit = 9223372036854775808.0; // 2^63
    // The lower bound is included because -2^63 fits, the upper is not because 2^63 does not.
    // Written as a negation, the test also refuses NaN, for which every comparison is false. A
    // value of -1.9 passes as -1.
    if (!(cut >= -limit && cut < limit))
        malformed(key);
    return qint64(cut);
}

QString text(const Json &value, const char *key)
{
    if (!value.is_string())
        malformed(key);
    return QString::fromStdString(value.get_ref<const std::string &>());
}

bool boolean(const Json &value, const char *key)
{
    if (!value.is_boolean())
        malformed(key);
    return value.get<bool>();
}

// Null and absent read alike: as none.
template<typename T>
std::optional<T> readIfPresent(const Json &object, const char *key, T (*read)(const Json &, const char *))
{
    const Json *value = present(object, key);
    if (value == nullptr)
        return std::nullopt;
    return read(*value, key);
}

} // namespace

void malformed(const char *key)
{
    throw ApiFormatError(
        QStringLiteral("Сервер прислал ответ в неожиданном формате (поле \"%1\")").arg(QString::fromUtf8(key)));
}

Json parse(const QByteArray &body, const char *what)
{
    auto value = parseJsonText(body);
    if (!value)
        malformed(what);
    return std::move(*value);
}

// Returns the very reference it was given, so iterators from the result match the original's
// end(). Nothing is copied: a temporary passed in must not be used through the result afterwards.
const Json &object(const Json &value, const char *what)
{
    if (!value.is_object())
        malformed(what);
    return value;
}

QString requiredText(const Json &object, const char *key)
{
    return text(required(object, key), key);
}

std::optional<QString> optionalText(const Json &object, const char *key)
{
    return readIfPresent<QString>(object, key, text);
}

// The fallback covers only absent and null; a number under the key still throws.
QString textOr(const Json &object, const char *key, const QString &fallback)
{
    return optionalText(object, key).value_or(fallback);
}

qint64 requiredInteger(const Json &object, const char *key)
{
    return wholeNumber(required(object, key), key);
}

std::optional<qint64> optionalInteger(const Json &object, const char *key)
{
    return readIfPresent<qint64>(object, key, wholeNumber);
}

qint64 requiredTruncated(const Json &object, const char *key)
{
    return truncated(required(object, key), key);
}

qint64 truncatedOr(const Json &object, const char *key, qint64 fallback)
{
    return readIfPresent<qint64>(object, key, truncated).value_or(fallback);
}

double requiredReal(const Json &object, const char *key)
{
    const Json &value = required(object, key);
    // Whole numbers are accepted too: 5 reads as 5.0.
    if (!value.is_number())
        malformed(key);
    return value.get<double>();
}

bool booleanOr(const Json &object, const char *key, bool fallback)
{
    return readIfPresent<bool>(object, key, boolean).value_or(fallback);
}

bool isTrue(const Json &object, const char *key)
{
    const auto it = object.find(key);
    return it != object.end() && it->is_boolean() && it->get<bool>();
}

} // namespace corvane::json
