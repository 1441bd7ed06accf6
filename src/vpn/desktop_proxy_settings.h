#pragma once

#include "vpn/proxy_journal.h"

#include <QCoro/QCoroTask>
#include <QJsonArray>

#include <memory>
#include <optional>

namespace corvane {

class Completion;

// A desktop's system proxy, pointed at the core and taken back. Switching on
// saves the user's own settings in the journal first; switching off puts
// them back, or, with no journal, turns off only a proxy that points at our
// core. A setting that cannot be read stops the switch-on; one that cannot
// be put back keeps the journal for the next launch. Each desktop says how
// its settings are read and written.
//
// The reading before a switch-on can start early (`readAhead`) while the
// core is still starting: desktop tools take a while to answer.
class DesktopProxySettings {
public:
    virtual ~DesktopProxySettings() = default;

    // Starts reading what the next switchOn needs; a switch-off in between
    // makes it stale and drops it.
    void readAhead();
    // Waits for a reading that no switchOn took, and drops it.
    QCoro::Task<> finishReadAhead();
    // False when the desktop has no proxy settings to point at the core;
    // throws when a setting could not be read.
    QCoro::Task<bool> switchOn();
    QCoro::Task<> switchOff();

protected:
    // `journalKey` names this desktop's entries in the journal.
    DesktopProxySettings(QString appDataDir, QString journalKey);

    // Whether this desktop's proxy settings can be reached here.
    virtual QCoro::Task<bool> available() = 0;
    // The user's values switching on replaces, as journal entries. Throws
    // ProxyJournal::settingsUnreadable when one could not be read: left out
    // of the journal, it would stay ours on the way back.
    virtual QCoro::Task<QJsonArray> readCurrent() = 0;
    virtual QCoro::Task<> pointAtCore() = 0;
    // Writes back entries the journal kept; false when one was not taken.
    virtual QCoro::Task<bool> putBackSaved(QJsonArray saved) = 0;
    // Whether a journal entry is one this desktop wrote.
    virtual bool usableEntry(const QJsonValue &entry) const = 0;
    // With no journal: turns the proxy off when it points at our core.
    virtual QCoro::Task<> clearOwnProxy() = 0;

private:
    struct Reading {
        bool available = false;
        QJsonArray current;
    };

    QCoro::Task<Reading> read();
    QCoro::Task<> putBack();

    ProxyJournal m_journal;
    QString m_journalKey;
    std::optional<QCoro::Task<Reading>> m_readAhead;
    // The last switch-off begun; done once it has put everything back.
    std::shared_ptr<Completion> m_switchingOff;
};

} // namespace corvane
