/*
 * Reads and writes GNOME's proxy keys by running gsettings once per key. One ordered key table
 * ties the steps together: reading walks it to build journal entries, switching on pairs it by
 * position with our own values, and a journal entry is usable only if it names a key from it.
 * Switching on and putting back share one apply step, which finishes the addresses before it
 * touches the mode. Values stay in the text form gsettings prints, so what was read can be written
 * back unchanged.
 */
#include "vpn/gnome_proxy_settings.h"

#include "common/failure.h"
#include "vpn/local_xray_engine.h"
#include "vpn/system_tool.h"
#include "vpn/vpn_log.h"

#include <QJsonArray>

#include <algorithm>

namespace corvane {

const QString GnomeProxySettings::journalKey = QStringLiteral("gsettings");

namespace {

const QString program = QStringLiteral("gsettings");
const QString proxySchema = QStringLiteral("org.gnome.system.proxy");
// The inner quotes belong to the value: gsettings prints strings quoted, and clearOwnProxy
// compares against that printed form.
const QString ourHost = QStringLiteral("'127.0.0.1'");
const QString modeKey = QStringLiteral("mode");

struct SettingKey {
    QString schema;
    QString key;
};

// Everything switching on changes, "mode" last: the desktop flips to the
// proxy only once the addresses are in place, and flips back the same way.
const QList<SettingKey> &changedKeys()
{
    static const QList<SettingKey> keys {
        { proxySchema, QStringLiteral("ignore-hosts") },
        { proxySchema + QStringLiteral(".http"), QStringLiteral("host") },
        { proxySchema + QStringLiteral(".http"), QStringLiteral("port") },
        { proxySchema + QStringLiteral(".https"), QStringLiteral("host") },
        { proxySchema + QStringLiteral(".https"), QStringLiteral("port") },
        { proxySchema + QStringLiteral(".socks"), QStringLiteral("host") },
        { proxySchema + QStringLiteral(".socks"), QStringLiteral("port") },
        { proxySchema, modeKey },
    };
    return keys;
}

// Matched to changedKeys() by position: index 2 is the .http port, index 6 the .socks port, index
// 7 the mode. Adding or moving a key there needs the same change here. The .https keys get the
// HTTP port too.
QStringList ourValues()
{
    const auto http = QString::number(LocalXrayEngine::httpPort);
    const auto socks = QString::number(LocalXrayEngine::socksPort);
    return { QStringLiteral("['localhost', '127.0.0.0/8', '::1', '10.0.0.0/8', '172.16.0.0/12', '192.168.0.0/16']"),
        ourHost, http, ourHost, http, ourHost, socks, QStringLiteral("'manual'") };
}

QJsonArray journalOf(const QList<QStringList> &settings)
{
    QJsonArray entries;
    for (const auto &setting : settings)
        entries.append(QJsonArray::fromStringList(setting));
    return entries;
}

// A journal entry is schema, key and value of one key switching on changes.
bool isChangedKeyEntry(const QJsonValue &entry)
{
    const auto fields = entry.toArray();
    // toArray() turns anything that is not an array into an empty one, so the size test rejects
    // that as well, and it has to come before fields[2] is looked at.
    if (fields.size() != 3 || !fields[2].isString() || fields[2].toString().isEmpty())
        return false;
    return std::any_of(changedKeys().cbegin(), changedKeys().cend(), [&fields](const SettingKey &changed) {
        return fields[0].toString() == changed.schema && fields[1].toString() == changed.key;
    });
}

QList<QStringList> settingsOf(const QJsonArray &entries)
{
    QList<QStringList> settings;
    for (const auto &entry : entries) {
        // Indexes without a size check, relying on the three-field shape that journalOf writes and
        // isChangedKeyEntry demands.
        const auto fields = entry.toArray();
        settings.append({ fields[0].toString(), fields[1].toString(), fields[2].toString() });
    }
    return settings;
}

} // namespace

GnomeProxySettings::GnomeProxySettings(ProcessRunner &processes, QString appDataDir)
    : DesktopProxySettings(std::move(appDataDir), journalKey)
    , m_processes(processes)
{
}

QCoro::Task<bool> GnomeProxySettings::available()
{
    // Listing the keys reads no value; it fails when the schema is not installed, which makes it a
    // probe for schema and tool together.
    const QStringList arguments { QStringLiteral("list-keys"), proxySchema };
    const auto result = co_await m_processes.run(program, arguments, 30s);
    co_return result.started &&result.finished &&result.exitCode == 0;
}

QCoro::Task<QJsonArray> GnomeProxySettings::readCurrent()
{
    // Side by side: on a busy machine (a core starting, the window drawing)
    // each run waits its turn for a processor, and eight turns in a row
    // would outlast the core's start.
    std::vector<QCoro::Task<std::optional<QString>>> values;
    // A QCoro task runs from the moment it is called up to its first wait, so this loop launches
    // all the reads before the first one is awaited.
    for (const auto &setting : changedKeys())
        values.push_back(get(setting.schema, setting.key));
    QList<Setting> saved;
    bool complete = true;
    for (qsizetype i = 0; i < changedKeys().size(); ++i) {
        // Every run is awaited, also after a failed one.
        const auto value = co_await values[std::size_t(i)];
        if (value)
            saved.append({ changedKeys()[i].schema, changedKeys()[i].key, *value });
        complete = complete && value.has_value();
    }
    // One unreadable key discards the whole reading, so a partial set never reaches the journal.
    if (!complete)
        throw Failure(ProxyJournal::settingsUnreadable);
    co_return journalOf(saved);
}

bool GnomeProxySettings::usableEntry(const QJsonValue &entry) const
{
    return isChangedKeyEntry(entry);
}

// The strings are taken by value because the coroutine is suspended while gsettings runs, and a
// caller's temporary may be gone by then.
QCoro::Task<std::optional<QString>> GnomeProxySettings::get(QString schema, QString key)
{
    const QStringList arguments { QStringLiteral("get"), schema, key };
    const auto result = co_await runSystemTool(m_processes, program, arguments);
    // Trimming removes the newline after the printed value, which would otherwise end up in the
    // journal and break the comparisons in clearOwnProxy.
    const auto value = QString::fromUtf8(result.standardOutput).trimmed();
    // gsettings prints every value, an empty text as ''.
    if (result.exitCode == 0 && !value.isEmpty())
        co_return value;
    qCWarning(lcVpn).noquote() << "gsettings could not read" << schema << key << result.standardError.trimmed();
    co_return std::nullopt;
}

QCoro::Task<bool> GnomeProxySettings::set(Setting setting)
{
    const QStringList arguments { QStringLiteral("set"), setting[0], setting[1], setting[2] };
    const auto result = co_await runSystemTool(m_processes, program, arguments);
    if (result.exitCode != 0)
        qCWarning(lcVpn).noquote() << "gsettings could not set" << setting[0] << setting[1]
                                   << result.standardError.trimmed();
    co_return result.exitCode == 0;
}

QCoro::Task<bool> GnomeProxySettings::apply(QList<Setting> settings)
{
    // "mode" flips the desktop between proxy and none, so it goes last and
    // alone, once every address it points at is in place.
    std::vector<QCoro::Task<bool>> addresses;
    QList<Setting> modes;
    // Address writes start right here and overlap; modes are only collected, whatever their place
    // in the list.
    for (const auto &setting : settings) {
        if (setting[1] == modeKey)
            modes.append(setting);
        else
            addresses.push_back(set(setting));
    }
    bool applied = true;
    for (auto &address : addresses) {
        // Awaited into a variable first: inside the && an earlier failure would skip the wait, and
        // the mode could be written while an address is still under way. A failed address makes
        // the result false but does not hold back the mode.
        const bool written = co_await address;
        applied = applied && written;
    }
    for (const auto &mode : modes) {
        const bool written = co_await set(mode);
        applied = applied && written;
    }
    co_return applied;
}

QCoro::Task<> GnomeProxySettings::pointAtCore()
{
    const auto values = ourValues();
    QList<Setting> ours;
    for (qsizetype i = 0; i < changedKeys().size(); ++i)
        ours.append({ changedKeys()[i].schema, changedKeys()[i].key, values[i] });
    co_await apply(ours);
}

QCoro::Task<bool> GnomeProxySettings::putBackSaved(QJsonArray saved)
{
    co_return co_await apply(settingsOf(saved));
}

QCoro::Task<> GnomeProxySettings::clearOwnProxy()
{
    const auto mode = co_await get(proxySchema, modeKey);
    // An unreadable mode is an empty optional, which equals no string, so the desktop is left
    // alone.
    if (mode != QStringLiteral("'manual'"))
        co_return;
    const auto http = proxySchema + QStringLiteral(".http");
    const auto host = co_await get(http, QStringLiteral("host"));
    const auto port = co_await get(http, QStringLiteral("port"));
    // Host and port must both be ours, since another local proxy may use the same address. The
    // port is a number, which gsettings prints without quotes, so plain digits are compared.
    if (host != ourHost || port != QString::number(LocalXrayEngine::httpPort))
        co_return;
    // Only the mode is written; the host and port keys keep their values, which the desktop
    // ignores while the mode is 'none'.
    const Setting off { proxySchema, modeKey, QStringLiteral("'none'") };
    co_await set(off);
}

} // namespace corvane
