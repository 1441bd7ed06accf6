/*
 * Keeps saved proxy settings in one JSON object on disk, where each key maps to an array of
 * entries. Nothing is cached between calls: a method that needs the content reads the file again,
 * so a journal written by an earlier run is treated like one written a moment ago. Changes go
 * through read, alter one key, write back, which carries the other keys over.
 */
#include "vpn/proxy_journal.h"

#include "platform/json_file.h"
#include "vpn/vpn_log.h"

#include <QDir>
#include <QFile>
#include <QJsonObject>

namespace corvane {

namespace {

const QString what = QStringLiteral("proxy journal");

} // namespace

const QString ProxyJournal::settingsUnreadable = QStringLiteral(
    "Не удалось прочитать ваши настройки прокси, поэтому системный прокси не включён. Попробуйте подключиться ещё "
    "раз.");
const QString ProxyJournal::settingsNotPutBack
    = QStringLiteral("Не удалось вернуть ваши настройки прокси — попробуем ещё раз при следующем запуске.");

ProxyJournal::ProxyJournal(QString appDataDir)
    : m_path(QDir(appDataDir).filePath(QStringLiteral("system-proxy-journal.json")))
{
}

bool ProxyJournal::exists() const
{
    return QFile::exists(m_path);
}

bool ProxyJournal::holds(const QString &key) const
{
    if (!exists())
        return false;
    QString problem;
    // The reason for a failed read is dropped here: an unreadable journal counts as not holding
    // the key.
    const auto journal = JsonObjectFile(m_path, FileAccess::ownerOnly, what).read(&problem);
    return journal && journal->contains(key);
}

std::optional<QJsonArray> ProxyJournal::load(
    const QString &key, const std::function<bool(const QJsonValue &)> &usable) const
{
    if (!exists())
        return std::nullopt;
    JsonObjectFile file(m_path, FileAccess::ownerOnly, what);
    QString problem;
    const auto journal = file.read(&problem);
    // Another desktop's settings, saved by a session that died there: only
    // that desktop can put them back.
    if (journal && !journal->contains(key) && !journal->isEmpty())
        return std::nullopt;
    // Stays empty when the journal is unreadable, when the key's value is no array, or when the
    // callback rejects each entry. All three cases end in setting the file aside below.
    QJsonArray entries;
    if (journal) {
        for (const auto &entry : journal->value(key).toArray()) {
            if (usable(entry))
                entries.append(entry);
        }
        // Putting back nothing would leave our proxy on for good.
        if (entries.isEmpty())
            problem = QStringLiteral("holds no saved setting");
    }
    if (entries.isEmpty()) {
        file.setAside(problem);
        return std::nullopt;
    }
    return entries;
}

bool ProxyJournal::save(const QString &key, const QJsonArray &entries) const
{
    const JsonObjectFile file(m_path, FileAccess::ownerOnly, what);
    QString problem;
    // An unreadable journal is replaced: what it held cannot be put back.
    auto journal = file.read(&problem).value_or(QJsonObject {});
    // Replaces the whole array if the key is already there; old and new entries are not merged.
    journal.insert(key, entries);
    return file.write(journal);
}

void ProxyJournal::remove(const QString &key) const
{
    if (!exists())
        return;
    const JsonObjectFile file(m_path, FileAccess::ownerOnly, what);
    QString problem;
    // With "registry" and a second key, the file is rewritten with the second one; with "registry"
    // alone, the object becomes empty and the file is deleted.
    auto journal = file.read(&problem).value_or(QJsonObject {});
    journal.remove(key);
    if (!journal.isEmpty()) {
        file.write(journal);
        return;
    }
    if (!QFile::remove(m_path))
        qCWarning(lcVpn).noquote() << "cannot remove" << m_path;
}

} // namespace corvane
