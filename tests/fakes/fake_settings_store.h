#pragma once

#include "platform/settings_store.h"

#include <QMap>

namespace corvane {

// In-memory store. `failWrites` makes every write report a persisting
// failure while still updating the in-memory view, as the real store does.
class FakeSettingsStore final : public SettingsStore {
public:
    std::optional<SettingValue> value(const QString &key) const override
    {
        const auto it = values.find(key);
        return it == values.end() ? std::nullopt : std::optional<SettingValue>(*it);
    }
    bool setValue(const QString &key, const SettingValue &v) override
    {
        values.insert(key, v);
        ++writes;
        return !failWrites;
    }
    bool remove(const QString &key) override
    {
        values.remove(key);
        ++writes;
        return !failWrites;
    }

    QMap<QString, SettingValue> values;
    int writes = 0;
    bool failWrites = false;
};

} // namespace corvane
