#pragma once

#include <QString>
#include <QStringList>

#include <optional>
#include <variant>

namespace corvane {

// One stored value; the type it was written with is the type it reads back
// with, also after a restart.
using SettingValue = std::variant<QString, bool, qint64, QStringList>;

// The key-value store of the user's choices and caches. Reads come from an
// in-memory view; every write updates that view at once and is persisted
// before the call returns. A write that cannot be persisted (full disk,
// read-only folder) leaves the previous file intact and answers false.
class SettingsStore {
public:
    virtual ~SettingsStore() = default;

    virtual std::optional<SettingValue> value(const QString &key) const = 0;
    virtual bool setValue(const QString &key, const SettingValue &value) = 0;
    // Answers false only when persisting failed; removing a missing key is fine.
    virtual bool remove(const QString &key) = 0;

    bool contains(const QString &key) const { return value(key).has_value(); }
    // Typed reads: empty when the key is missing or holds another type.
    std::optional<QString> string(const QString &key) const { return as<QString>(key); }
    std::optional<bool> boolean(const QString &key) const { return as<bool>(key); }
    std::optional<qint64> integer(const QString &key) const { return as<qint64>(key); }
    std::optional<QStringList> stringList(const QString &key) const { return as<QStringList>(key); }

    bool setString(const QString &key, const QString &v) { return setValue(key, SettingValue(v)); }
    bool setBoolean(const QString &key, bool v) { return setValue(key, SettingValue(v)); }
    bool setInteger(const QString &key, qint64 v) { return setValue(key, SettingValue(v)); }
    bool setStringList(const QString &key, const QStringList &v) { return setValue(key, SettingValue(v)); }

private:
    template<typename T> std::optional<T> as(const QString &key) const
    {
        const auto v = value(key);
        if (!v || !std::holds_alternative<T>(*v))
            return std::nullopt;
        return std::get<T>(*v);
    }
};

} // namespace corvane
