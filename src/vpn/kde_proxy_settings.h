#pragma once

#include "platform/process_runner.h"
#include "vpn/desktop_proxy_settings.h"

#include <optional>

namespace corvane {

// The system proxy as Plasma keeps it: the "Proxy Settings" group of
// kioslaverc, read with `kreadconfig6` and written with `kwriteconfig6` (the
// "5" tools on Plasma 5), after which running programs are told to read it
// again, as Plasma's own proxy page does.
//
// kwriteconfig rewrites the whole file on every run, so writes go one after
// another; the reads run side by side.
class KdeProxySettings final : public DesktopProxySettings {
public:
    KdeProxySettings(ProcessRunner &processes, QString appDataDir);

    // What this desktop's entries are saved under in the journal.
    static const QString journalKey;

private:
    // A journal entry: key and value, the value null when the key was not
    // set at all (put back by deleting it).
    using Entry = QJsonArray;

    QCoro::Task<bool> available() override;
    QCoro::Task<QJsonArray> readCurrent() override;
    QCoro::Task<> pointAtCore() override;
    QCoro::Task<bool> putBackSaved(QJsonArray saved) override;
    bool usableEntry(const QJsonValue &entry) const override;
    QCoro::Task<> clearOwnProxy() override;

    // The value as a journal entry's value; empty when kreadconfig failed.
    QCoro::Task<std::optional<QJsonValue>> get(QString key);
    // False when kwriteconfig did not take it.
    QCoro::Task<bool> set(Entry entry);
    QCoro::Task<bool> apply(QJsonArray entries);
    QCoro::Task<> tellRunningPrograms();

    ProcessRunner &m_processes;
    // "6" or "5": the generation of the config tools found on this machine.
    QString m_generation;
};

} // namespace corvane
