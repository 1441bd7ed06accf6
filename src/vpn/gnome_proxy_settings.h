#pragma once

#include "platform/process_runner.h"
#include "vpn/proxy_journal.h"

namespace corvane {

// The desktop's system proxy as GNOME keeps it (org.gnome.system.proxy),
// read and written through `gsettings`. Switching on saves the user's own
// settings in the journal first; switching off puts them back, or, with no
// journal, turns off only a proxy that points at our core.
class GnomeProxySettings {
public:
    GnomeProxySettings(ProcessRunner &processes, QString appDataDir);

    // Whether this desktop has the proxy schema (and gsettings at all).
    QCoro::Task<bool> available();
    QCoro::Task<> switchOn();
    QCoro::Task<> switchOff();

private:
    QCoro::Task<QString> get(QString schema, QString key);
    QCoro::Task<> set(QString schema, QString key, QString value);
    QCoro::Task<> saveJournal();
    QCoro::Task<> restore(QJsonObject saved);

    ProcessRunner &m_processes;
    ProxyJournal m_journal;
};

} // namespace corvane
