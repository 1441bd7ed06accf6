#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>

namespace corvane {

// The user's own proxy settings, saved before the engine points the system
// at the core and put back when it stops — also by the next launch when the
// client died in between. Its presence means "the system proxy is ours".
class ProxyJournal {
public:
    explicit ProxyJournal(QString appDataDir);

    bool exists() const;
    // The saved settings; empty when there is no usable journal.
    std::optional<QJsonObject> load() const;
    bool save(const QJsonObject &settings) const;
    void remove() const;

private:
    QString m_path;
};

} // namespace corvane
