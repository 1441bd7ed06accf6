#pragma once

#include "platform/process_runner.h"
#include "vpn/desktop_proxy_settings.h"

#include <optional>

namespace corvane {

// The desktop's system proxy as GNOME keeps it (org.gnome.system.proxy),
// read and written through `gsettings`.
//
// Every key is its own gsettings run, so reads and writes that do not
// depend on each other run side by side.
class GnomeProxySettings final : public DesktopProxySettings {
public:
    GnomeProxySettings(ProcessRunner &processes, QString appDataDir);

    // What this desktop's entries are saved under in the journal.
    static const QString journalKey;

private:
    // A journal entry: schema, key, value as gsettings prints it.
    using Setting = QStringList;

    // Whether this desktop has the proxy schema (and gsettings at all).
    QCoro::Task<bool> available() override;
    QCoro::Task<QJsonArray> readCurrent() override;
    QCoro::Task<> pointAtCore() override;
    QCoro::Task<bool> putBackSaved(QJsonArray saved) override;
    bool usableEntry(const QJsonValue &entry) const override;
    QCoro::Task<> clearOwnProxy() override;

    // Empty when gsettings could not read it.
    QCoro::Task<std::optional<QString>> get(QString schema, QString key);
    // False when gsettings did not take it.
    QCoro::Task<bool> set(Setting setting);
    QCoro::Task<bool> apply(QList<Setting> settings);

    ProcessRunner &m_processes;
};

} // namespace corvane
