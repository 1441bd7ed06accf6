#pragma once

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
    // by the first write. Never fails: a file that cannot be read or does not
    // hold valid records is kept aside as "<name>.broken-<time>" and the
    // store starts empty, with `error` (when given) describing it and a
    // warning in the log. `error` is cleared when the file was fine.
    static std::unique_ptr<JsonSettingsStore> open(const QString &filePath, QString *error = nullptr);

    std::optional<SettingValue> value(const QString &key) const override;
    bool setValue(const QString &key, const SettingValue &value) override;
    bool remove(const QString &key) override;

private:
    JsonSettingsStore(QString filePath, QMap<QString, SettingValue> values, bool writable);
    bool persist();

    QString m_filePath;
    QMap<QString, SettingValue> m_values;
    // False when a broken file could not be moved aside: writing would
    // destroy it, so every write then fails instead.
    bool m_writable;
};

} // namespace corvane
