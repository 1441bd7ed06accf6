/*
 * Checks and converts the values of a parsed JSON state one object at a time, and turns lists and
 * optional values back into JSON for saving. A DemoStateReader holds a reference to one object,
 * its place in the tree and the current time; object() and records() make readers for the parts
 * below it, with a longer place and the same time. Required values go through value(), which
 * throws DemoStateError when one is missing or of the wrong type, while isNull() lets null and
 * absent count as none.
 */
#pragma once

// Reading and writing the parts of the state file, shared by the files that
// know one area of the state each.

#include "demo_state.h"

#include <functional>
#include <optional>

namespace corvane {

// Walks one JSON object and names the place of a bad value in its error,
// so a broken seed says where it is broken.
class DemoStateReader {
public:
    DemoStateReader(const DemoJson &json, QString where, qint64 now)
        : m_json(json)
        , m_where(std::move(where))
        , m_now(now)
    {
        if (!m_json.is_object())
            fail(m_where, "an object");
    }

    QString text(const char *key) const { return QString::fromStdString(value(key, &DemoJson::is_string, "a text")); }

    std::optional<QString> optionalText(const char *key) const
    {
        if (isNull(key))
            return std::nullopt;
        return text(key);
    }

    // The fallback covers null and absent keys; a value of another type still throws.
    QString textOr(const char *key, const QString &fallback) const { return optionalText(key).value_or(fallback); }

    qint64 integer(const char *key) const
    {
        // A number written with a fraction, such as 3.0, is a float to the JSON library and is
        // refused.
        return value(key, &DemoJson::is_number_integer, "a whole number").template get<qint64>();
    }

    qint64 integerOr(const char *key, qint64 fallback) const { return isNull(key) ? fallback : integer(key); }

    std::optional<qint64> optionalInteger(const char *key) const
    {
        if (isNull(key))
            return std::nullopt;
        return integer(key);
    }

    std::optional<double> optionalNumber(const char *key) const
    {
        if (isNull(key))
            return std::nullopt;
        return number(key);
    }

    double number(const char *key) const { return value(key, &DemoJson::is_number, "a number").template get<double>(); }

    bool flagOr(const char *key, bool fallback) const
    {
        return isNull(key) ? fallback : value(key, &DemoJson::is_boolean, "true or false").template get<bool>();
    }

    // Absolute seconds, or {"days": d, "hours": h, "minutes": m} from now
    // (any of them, negative for the past); null or absent is none.
    std::optional<qint64> instant(const char *key) const
    {
        if (isNull(key))
            return std::nullopt;
        const DemoJson &found = m_json.at(key);
        if (found.is_number_integer())
            return found.get<qint64>();
        // Anything else must be an object, so 1.5 throws. With now at 1,000,000, {"days": -1,
        // "hours": 2} gives 1,000,000 - 86,400 + 7,200 = 920,800, and an empty object gives now
        // itself.
        const DemoStateReader offset = object(key);
        return m_now + offset.integerOr("days", 0) * 86400 + offset.integerOr("hours", 0) * 3600
            + offset.integerOr("minutes", 0) * 60;
    }

    // Any JSON object, kept as it is; null or absent reads as an empty one.
    DemoJson anyObject(const char *key) const
    {
        return isNull(key) ? DemoJson::object() : value(key, &DemoJson::is_object, "an object");
    }

    // Base64 texts by name, decoded.
    QMap<QString, QByteArray> files(const char *key) const
    {
        QMap<QString, QByteArray> result;
        const DemoJson named = anyObject(key);
        for (const auto &[name, content] : named.items()) {
            // get() would throw the library's own error on a non-text, so that case takes an empty
            // result. Such a result counts as decoded, which is why the check below tests the type
            // again.
            const auto decoded = content.is_string()
                ? QByteArray::fromBase64Encoding(
                    QByteArray::fromStdString(content.get<std::string>()), QByteArray::AbortOnBase64DecodingErrors)
                : QByteArray::FromBase64Result {};
            if (!content.is_string() || !decoded)
                fail(place(key) + QLatin1Char('.') + QString::fromStdString(name), "Base64 text");
            result.insert(QString::fromStdString(name), *decoded);
        }
        return result;
    }

    qint64 now() const { return m_now; }

    DemoStateReader object(const char *key) const
    {
        // The new reader refers to the JSON tree and not to this reader, so it may outlive this
        // one but not the tree.
        return DemoStateReader(value(key, &DemoJson::is_object, "an object"), place(key), m_now);
    }

    std::optional<DemoStateReader> optionalObject(const char *key) const
    {
        if (isNull(key))
            return std::nullopt;
        return object(key);
    }

    QStringList texts(const char *key) const
    {
        QStringList result;
        forEach(key, [&](const DemoJson &item, const QString &where) {
            if (!item.is_string())
                fail(where, "a text");
            result.append(QString::fromStdString(item.get<std::string>()));
        });
        return result;
    }

    // Absent or null reads as an empty list.
    template<typename T> QList<T> records(const char *key, const std::function<T(const DemoStateReader &)> &read) const
    {
        QList<T> result;
        forEach(key, [&](const DemoJson &item, const QString &where) {
            result.append(read(DemoStateReader(item, where, m_now)));
        });
        return result;
    }

private:
    [[noreturn]] static void fail(const QString &where, const char *expected)
    {
        throw DemoStateError(QStringLiteral("%1: expected %2").arg(where, QLatin1String(expected)).toStdString());
    }

    QString place(const char *key) const
    {
        return m_where.isEmpty() ? QString::fromLatin1(key) : m_where + QLatin1Char('.') + QLatin1String(key);
    }

    bool isNull(const char *key) const { return !m_json.contains(key) || m_json.at(key).is_null(); }

    const DemoJson &value(const char *key, bool (DemoJson::*kind)() const noexcept, const char *expected) const
    {
        // The key is looked up before its type is tested, because at() on a missing key throws the
        // library's own error without the place.
        if (!m_json.contains(key) || !(m_json.at(key).*kind)())
            fail(place(key), expected);
        return m_json.at(key);
    }

    void forEach(const char *key, const std::function<void(const DemoJson &, const QString &)> &visit) const
    {
        if (isNull(key))
            return;
        const DemoJson &list = value(key, &DemoJson::is_array, "a list");
        // The index counts from 0, so the third account is "accounts[2]" and its e-mail
        // "accounts[2].email".
        for (std::size_t i = 0; i < list.size(); ++i)
            visit(list.at(i), QStringLiteral("%1[%2]").arg(place(key)).arg(i));
    }

    // Held by reference, so the JSON passed in must live as long as the reader; a temporary would
    // leave it dangling.
    const DemoJson &m_json;
    QString m_where;
    qint64 m_now;
};

// Null for none; numbers and flags as they are.
template<typename T> inline DemoJson optionalJson(const std::optional<T> &value)
{
    return value ? DemoJson(*value) : DemoJson(nullptr);
}

// Separate from optionalJson because a QString has to become a std::string first.
inline DemoJson optionalTextJson(const std::optional<QString> &text)
{
    return text ? DemoJson(text->toStdString()) : DemoJson(nullptr);
}

inline DemoJson textsJson(const QStringList &texts)
{
    // An array from the start, so an empty list is saved as [] and not null.
    DemoJson list = DemoJson::array();
    for (const QString &text : texts)
        list.push_back(text.toStdString());
    return list;
}

// T is named at the call, as in recordsJson<DemoWard>, because it can't be deduced from a lambda
// passed for a std::function.
template<typename T>
inline DemoJson recordsJson(const QList<T> &records, const std::function<DemoJson(const T &)> &write)
{
    DemoJson list = DemoJson::array();
    for (const T &record : records)
        list.push_back(write(record));
    return list;
}

} // namespace corvane
