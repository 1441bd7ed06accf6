/*
 * Keeps the settings in a map in memory and mirrors them to one JSON file. Opening reads the file
 * once and turns each record into a typed value; after that, lookups are answered from the map
 * alone. Every change goes into the map first and then rewrites the file from the whole map, so a
 * failed write answers false while the new state stays readable here.
 */
#include "platform/json_settings_store.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QVariant>

namespace corvane {

namespace {

// Both names are part of the file format: with other names, existing files would fail fromRecord()
// and be set aside.
const QString typeKey = QStringLiteral("t");
const QString valueKey = QStringLiteral("v");

QJsonObject toRecord(const SettingValue &value)
{
    return std::visit(
        [](const auto &v) {
            using T = std::decay_t<decltype(v)>;
            // The alternatives are told apart by exact type, and whatever is not named here falls
            // to the list branch. The tags must match those in fromRecord().
            if constexpr (std::is_same_v<T, QString>)
                return QJsonObject { { typeKey, QStringLiteral("text") }, { valueKey, v } };
            else if constexpr (std::is_same_v<T, bool>)
                return QJsonObject { { typeKey, QStringLiteral("bool") }, { valueKey, v } };
            else if constexpr (std::is_same_v<T, qint64>)
                return QJsonObject { { typeKey, QStringLiteral("int") }, { valueKey, v } };
            else
                return QJsonObject { { typeKey, QStringLiteral("list") }, { valueKey, QJsonArray::fromStringList(v) } };
        },
        value);
}

std::optional<QStringList> toStringList(const QJsonValue &value)
{
    if (!value.isArray())
        return std::nullopt;
    QStringList list;
    for (const auto item : value.toArray()) {
        if (!item.isString())
            return std::nullopt;
        list << item.toString();
    }
    return list;
}

std::optional<SettingValue> fromRecord(const QJsonValue &record)
{
    const auto object = record.toObject();
    // toObject() gives an empty object for anything else. Exactly two members are accepted, so a
    // record with "t", "v" and a third name is refused.
    if (!record.isObject() || object.size() != 2)
        return std::nullopt;
    const auto type = object.value(typeKey).toString();
    const auto value = object.value(valueKey);
    if (type == QLatin1String("text") && value.isString())
        return value.toString();
    if (type == QLatin1String("bool") && value.isBool())
        return value.toBool();
    // The parser keeps integral numbers as 64-bit integers; anything else
    // (a fraction, an out-of-range value) arrives as a double.
    if (type == QLatin1String("int") && value.toVariant().typeId() == QMetaType::LongLong)
        return value.toInteger();
    // A list with one non-text item, such as ["a", 1], falls through and is refused whole.
    if (type == QLatin1String("list")) {
        if (auto list = toStringList(value))
            return *list;
    }
    return std::nullopt;
}

// One bad record rejects the whole file, so the store never starts with part of its settings.
std::optional<QMap<QString, SettingValue>> fromFileObject(const QJsonObject &object, QString *problem)
{
    QMap<QString, SettingValue> values;
    for (auto it = object.begin(); it != object.end(); ++it) {
        auto value = fromRecord(it.value());
        if (!value) {
            *problem = QStringLiteral("holds no typed value under \"%1\"").arg(it.key());
            return std::nullopt;
        }
        values.insert(it.key(), std::move(*value));
    }
    return values;
}

} // namespace

std::unique_ptr<JsonSettingsStore> JsonSettingsStore::open(const QString &filePath, QString *error)
{
    std::unique_ptr<JsonSettingsStore> store(new JsonSettingsStore(filePath));
    QString problem;
    const auto object = store->m_file.read(&problem);
    // `problem` is filled by whichever step failed, reading or converting. A missing file reads as
    // an empty object and passes.
    auto values = object ? fromFileObject(*object, &problem) : std::nullopt;
    QString message;
    if (values)
        store->m_values = std::move(*values);
    else
        message = store->m_file.setAside(problem);
    if (error)
        *error = message;
    return store;
}

JsonSettingsStore::JsonSettingsStore(const QString &filePath)
    : m_file(filePath, FileAccess::usual, QStringLiteral("settings"))
{
}

std::optional<SettingValue> JsonSettingsStore::value(const QString &key) const
{
    const auto it = m_values.find(key);
    return it == m_values.end() ? std::nullopt : std::optional<SettingValue>(*it);
}

bool JsonSettingsStore::setValue(const QString &key, const SettingValue &value)
{
    m_values.insert(key, value);
    return persist();
}

bool JsonSettingsStore::remove(const QString &key)
{
    m_values.remove(key);
    // Writes even when the key was absent.
    return persist();
}

bool JsonSettingsStore::persist()
{
    QJsonObject object;
    for (auto it = m_values.cbegin(); it != m_values.cend(); ++it)
        object.insert(it.key(), toRecord(it.value()));
    return m_file.write(object);
}

} // namespace corvane
