#pragma once

#include "platform/json_file.h"
#include "platform/settings_store.h"

#include <QMap>

#include <memory>

namespace corvane {

// The settings store as one JSON file, rewritten whole and atomically on
// every change, so a crash or a power cut leaves either the previous or the
// new state and never a torn file.
//
// Each value is a typed record so it reads back with the type it was
// written with (a text "1", the integer 1 and true stay apart, an empty or
// one-element list stays a list). Keys appear sorted:
//
//   {
//       "api_domain":             { "t": "text", "v": "corvane.app" },
//       "direct_apps":            { "t": "list", "v": ["C:/Games/game.exe"] },
//       "dismissed_update_build": { "t": "int",  "v": 42 },
//       "tour_done_v2":           { "t": "bool", "v": true }
//   }
//
// Integers are written as JSON integers and keep all 64 bits.
class JsonSettingsStore final : public SettingsStore {
public:
    // Opens the store kept in `filePath`; the file and its folder are created
    // by the first write. Never fails: a file that cannot be read or holds
    // anything but such records is kept aside as "<name>.broken-<time>" and
    // the store starts empty, with a warning in the log and the same
    // sentence in `error` (when given). `error` is cleared when the file
    // was fine or missing.
    static std::unique_ptr<JsonSettingsStore> open(const QString &filePath, QString *error = nullptr);

    std::optional<SettingValue> value(const QString &key) const override;
    bool setValue(const QString &key, const SettingValue &value) override;
    bool remove(const QString &key) override;

private:
    explicit JsonSettingsStore(const QString &filePath);
    bool persist();

    JsonObjectFile m_file;
    QMap<QString, SettingValue> m_values;
};

} // namespace corvane
