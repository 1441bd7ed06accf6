#pragma once

#include <QJsonArray>
#include <QJsonValue>
#include <QString>

#include <functional>
#include <optional>

namespace corvane {

// The user's own proxy settings, saved before the engine points the system
// at the core and put back when it stops — also by the next launch when the
// client died in between. An entry under a key means "that proxy setting is
// ours"; each kind of setting (a desktop's, the registry's) has its own key,
// so one left by a session on another desktop survives this one's clean-up.
class ProxyJournal {
public:
    // Why a switch-on stopped: a setting could not be read, and a journal
    // without it would later put back the wrong value.
    static const QString settingsUnreadable;
    // Why a switch-off failed: a setting could not be put back; the journal
    // stays, so the next launch tries again.
    static const QString settingsNotPutBack;

    explicit ProxyJournal(QString appDataDir);

    bool exists() const;
    // Whether entries are saved under `key`.
    bool holds(const QString &key) const;
    // The saved entries under `key` that `usable` accepts. Empty when there
    // is no journal, one that holds only other keys (left alone), or one
    // that cannot be read or holds no usable entry; such a journal is set
    // aside, so the caller falls back to clearing only a proxy of its own.
    std::optional<QJsonArray> load(const QString &key, const std::function<bool(const QJsonValue &)> &usable) const;
    // Saves `entries` under `key`, keeping the other keys.
    bool save(const QString &key, const QJsonArray &entries) const;
    // Drops `key`, and the journal with its last key.
    void remove(const QString &key) const;

private:
    QString m_path;
};

} // namespace corvane
