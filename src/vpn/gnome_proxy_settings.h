#pragma once

#include "platform/process_runner.h"
#include "vpn/proxy_journal.h"

#include <memory>
#include <optional>

namespace corvane {

class Completion;

// The desktop's system proxy as GNOME keeps it (org.gnome.system.proxy),
// read and written through `gsettings`. Switching on saves the user's own
// settings in the journal first; switching off puts them back, or, with no
// journal, turns off only a proxy that points at our core. A setting that
// cannot be read stops the switch-on; one that cannot be put back keeps the
// journal for the next launch.
//
// Every key is its own gsettings run, so reads and writes that do not
// depend on each other run side by side, and the reading before a switch-on
// can start early (`readAhead`) while the core is still starting.
class GnomeProxySettings {
public:
    GnomeProxySettings(ProcessRunner &processes, QString appDataDir);

    // Starts reading what the next switchOn needs; a switch-off in between
    // makes it stale and drops it.
    void readAhead();
    // Waits for a reading that no switchOn took, and drops it.
    QCoro::Task<> finishReadAhead();
    // False when the desktop has no proxy settings to point at the core;
    // throws when a setting could not be read.
    QCoro::Task<bool> switchOn();
    QCoro::Task<> switchOff();

private:
    // A journal entry: schema, key, value as gsettings prints it.
    using Setting = QStringList;
    struct Reading {
        bool available = false;
        // The values switching on replaces.
        QList<Setting> current;
    };

    // Whether this desktop has the proxy schema (and gsettings at all).
    QCoro::Task<bool> available();
    QCoro::Task<Reading> read();
    QCoro::Task<QList<Setting>> readChangedKeys();
    // Empty when gsettings could not read it.
    QCoro::Task<std::optional<QString>> get(QString schema, QString key);
    // False when gsettings did not take it.
    QCoro::Task<bool> set(Setting setting);
    QCoro::Task<bool> apply(QList<Setting> settings);
    QCoro::Task<> putBack();

    ProcessRunner &m_processes;
    ProxyJournal m_journal;
    std::optional<QCoro::Task<Reading>> m_readAhead;
    // The last switch-off begun; done once it has put everything back.
    std::shared_ptr<Completion> m_switchingOff;
};

} // namespace corvane
