#include "vpn/gnome_proxy_settings.h"

#include "common/completion.h"
#include "common/failure.h"
#include "vpn/local_xray_engine.h"
#include "vpn/system_tool.h"
#include "vpn/vpn_log.h"

#include <QJsonArray>

#include <algorithm>

namespace corvane {

namespace {

const QString program = QStringLiteral("gsettings");
const QString proxySchema = QStringLiteral("org.gnome.system.proxy");
const QString journalKey = QStringLiteral("gsettings");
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
bool usableEntry(const QJsonValue &entry)
{
    const auto fields = entry.toArray();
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
        const auto fields = entry.toArray();
        settings.append({ fields[0].toString(), fields[1].toString(), fields[2].toString() });
    }
    return settings;
}

} // namespace

GnomeProxySettings::GnomeProxySettings(ProcessRunner &processes, QString appDataDir)
    : m_processes(processes)
    , m_journal(std::move(appDataDir))
{
}

QCoro::Task<bool> GnomeProxySettings::available()
{
    const QStringList arguments { QStringLiteral("list-keys"), proxySchema };
    const auto result = co_await m_processes.run(program, arguments, 30s);
    co_return result.started &&result.finished &&result.exitCode == 0;
}

void GnomeProxySettings::readAhead()
{
    m_readAhead = read();
}

QCoro::Task<> GnomeProxySettings::finishReadAhead()
{
    if (!m_readAhead)
        co_return;
    auto reading = std::move(*m_readAhead);
    m_readAhead.reset();
    try {
        co_await reading;
    } catch (const std::exception &failure) {
        qCWarning(lcVpn).noquote() << "reading the desktop's proxy settings:" << failure.what();
    }
}

QCoro::Task<GnomeProxySettings::Reading> GnomeProxySettings::read()
{
    // A switch-off under way is putting the user's values back; reading
    // halfway through it would save a mixture of theirs and ours.
    if (m_switchingOff)
        co_await Completion::wait(m_switchingOff);
    Reading reading;
    reading.available = co_await available();
    if (reading.available)
        reading.current = co_await readChangedKeys();
    co_return reading;
}

QCoro::Task<QList<GnomeProxySettings::Setting>> GnomeProxySettings::readChangedKeys()
{
    // Side by side: on a busy machine (a core starting, the window drawing)
    // each run waits its turn for a processor, and eight turns in a row
    // would outlast the core's start.
    std::vector<QCoro::Task<std::optional<QString>>> values;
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
    // Left out of the journal, an unread value would stay ours on the way
    // back.
    if (!complete)
        throw Failure(ProxyJournal::settingsUnreadable);
    co_return saved;
}

QCoro::Task<std::optional<QString>> GnomeProxySettings::get(QString schema, QString key)
{
    const QStringList arguments { QStringLiteral("get"), schema, key };
    const auto result = co_await runSystemTool(m_processes, program, arguments);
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
    for (const auto &setting : settings) {
        if (setting[1] == modeKey)
            modes.append(setting);
        else
            addresses.push_back(set(setting));
    }
    bool applied = true;
    for (auto &address : addresses) {
        const bool written = co_await address;
        applied = applied && written;
    }
    for (const auto &mode : modes) {
        const bool written = co_await set(mode);
        applied = applied && written;
    }
    co_return applied;
}

QCoro::Task<bool> GnomeProxySettings::switchOn()
{
    Reading reading;
    if (m_readAhead) {
        // Taken before the wait, so a failed reading is not awaited twice.
        auto ahead = std::move(*m_readAhead);
        m_readAhead.reset();
        reading = co_await ahead;
    } else {
        reading = co_await read();
    }
    if (!reading.available)
        co_return false;
    // A journal left by a run that died holds the user's settings; our own
    // values must never replace it.
    if (!m_journal.exists() && !m_journal.save(journalKey, journalOf(reading.current)))
        qCWarning(lcVpn) << "the user's proxy settings could not be saved; switching on anyway";
    const auto values = ourValues();
    QList<Setting> ours;
    for (qsizetype i = 0; i < changedKeys().size(); ++i)
        ours.append({ changedKeys()[i].schema, changedKeys()[i].key, values[i] });
    co_await apply(ours);
    co_return true;
}

QCoro::Task<> GnomeProxySettings::switchOff()
{
    // What was read ahead may be undone by this switch-off.
    co_await finishReadAhead();
    m_switchingOff = std::make_shared<Completion>();
    co_await Completion::finishAfter(m_switchingOff, putBack());
}

QCoro::Task<> GnomeProxySettings::putBack()
{
    const bool desktopHasProxy = co_await available();
    if (!desktopHasProxy)
        co_return;
    if (auto saved = m_journal.load(journalKey, usableEntry)) {
        const bool putBack = co_await apply(settingsOf(*saved));
        if (!putBack) {
            qCWarning(lcVpn) << "the desktop's proxy settings were not all put back; the journal stays for the next "
                                "launch";
            throw Failure(ProxyJournal::settingsNotPutBack);
        }
        m_journal.remove();
        co_return;
    }
    // No journal: only a proxy that points at our core is ours to clear.
    const auto mode = co_await get(proxySchema, modeKey);
    if (mode != QStringLiteral("'manual'"))
        co_return;
    const auto http = proxySchema + QStringLiteral(".http");
    const auto host = co_await get(http, QStringLiteral("host"));
    const auto port = co_await get(http, QStringLiteral("port"));
    if (host != ourHost || port != QString::number(LocalXrayEngine::httpPort))
        co_return;
    const Setting off { proxySchema, modeKey, QStringLiteral("'none'") };
    co_await set(off);
}

} // namespace corvane
