#include "vpn/kde_proxy_settings.h"

#include "common/failure.h"
#include "vpn/local_xray_engine.h"
#include "vpn/system_tool.h"
#include "vpn/vpn_log.h"

namespace corvane {

const QString KdeProxySettings::journalKey = QStringLiteral("kioslaverc");

namespace {

const QString typeKey = QStringLiteral("ProxyType");
const QString manualType = QStringLiteral("1");
const QString noProxyType = QStringLiteral("0");
const QString httpKey = QStringLiteral("httpProxy");
// kreadconfig prints its --default for a key that is not set; no proxy
// setting can look like this.
const QString notSet = QStringLiteral("corvane:not-set");

QString httpProxy()
{
    // Plasma's proxy page stores a proxy as a URL without its port, a space,
    // and the port ("http://proxy.example 3128"); KIO and the browsers that
    // read kioslaverc split it that way, and Plasma's page shows it back in
    // its fields only in that form.
    return QStringLiteral("http://127.0.0.1 %1").arg(LocalXrayEngine::httpPort);
}

// Everything switching on changes, ProxyType last: programs flip to the
// proxy only once the addresses are in place. ReversedException turns the
// exception list into the list of hosts that do use the proxy; a user's
// "true" would send only the local addresses through it.
QJsonArray ours()
{
    const auto socks = QStringLiteral("socks://127.0.0.1 %1").arg(LocalXrayEngine::socksPort);
    return {
        QJsonArray { httpKey, httpProxy() },
        QJsonArray { QStringLiteral("httpsProxy"), httpProxy() },
        QJsonArray { QStringLiteral("socksProxy"), socks },
        QJsonArray {
            QStringLiteral("NoProxyFor"), QStringLiteral("localhost,127.0.0.0/8,::1,10.0.0.0/8,172.16.0.0/12,192.168.0.0/16") },
        QJsonArray { QStringLiteral("ReversedException"), QStringLiteral("false") },
        QJsonArray { typeKey, manualType },
    };
}

QStringList changedKeys()
{
    QStringList keys;
    for (const auto &entry : ours())
        keys << entry.toArray()[0].toString();
    return keys;
}

QStringList keyArguments(const QString &key)
{
    return { QStringLiteral("--file"), QStringLiteral("kioslaverc"), QStringLiteral("--group"),
        QStringLiteral("Proxy Settings"), QStringLiteral("--key"), key };
}

} // namespace

KdeProxySettings::KdeProxySettings(ProcessRunner &processes, QString appDataDir)
    : DesktopProxySettings(std::move(appDataDir), journalKey)
    , m_processes(processes)
{
}

QCoro::Task<bool> KdeProxySettings::available()
{
    if (!m_generation.isEmpty())
        co_return true;
    // Plasma 6 ships only the "6" tools, Plasma 5 only the "5" ones; both
    // come with the desktop, so the first that starts is the one to use.
    const QStringList generations { QStringLiteral("6"), QStringLiteral("5") };
    for (const auto &generation : generations) {
        auto arguments = keyArguments(typeKey);
        arguments << QStringLiteral("--default") << notSet;
        const auto result = co_await m_processes.run(QStringLiteral("kreadconfig") + generation, arguments, 30s);
        if (result.started) {
            m_generation = generation;
            co_return true;
        }
    }
    co_return false;
}

QCoro::Task<std::optional<QJsonValue>> KdeProxySettings::get(QString key)
{
    auto arguments = keyArguments(key);
    arguments << QStringLiteral("--default") << notSet;
    const auto result = co_await runSystemTool(m_processes, QStringLiteral("kreadconfig") + m_generation, arguments);
    auto value = QString::fromUtf8(result.standardOutput);
    if (result.exitCode != 0 || !value.endsWith(QLatin1Char('\n'))) {
        qCWarning(lcVpn).noquote() << "kreadconfig could not read" << key << result.standardError.trimmed();
        co_return std::nullopt;
    }
    value.chop(1);
    co_return value == notSet ? QJsonValue(QJsonValue::Null) : QJsonValue(value);
}

QCoro::Task<QJsonArray> KdeProxySettings::readCurrent()
{
    const auto keys = changedKeys();
    std::vector<QCoro::Task<std::optional<QJsonValue>>> values;
    for (const auto &key : keys)
        values.push_back(get(key));
    QJsonArray saved;
    bool complete = true;
    for (qsizetype i = 0; i < keys.size(); ++i) {
        // Every run is awaited, also after a failed one.
        const auto value = co_await values[std::size_t(i)];
        if (value)
            saved.append(QJsonArray { keys[i], *value });
        complete = complete && value.has_value();
    }
    if (!complete)
        throw Failure(ProxyJournal::settingsUnreadable);
    co_return saved;
}

bool KdeProxySettings::usableEntry(const QJsonValue &entry) const
{
    const auto fields = entry.toArray();
    return fields.size() == 2 && changedKeys().contains(fields[0].toString())
        && (fields[1].isString() || fields[1].isNull());
}

QCoro::Task<bool> KdeProxySettings::set(Entry entry)
{
    auto arguments = keyArguments(entry[0].toString());
    // "--" keeps a saved value that starts with a dash from being taken for
    // an option.
    if (entry[1].isNull())
        arguments << QStringLiteral("--delete");
    else
        arguments << QStringLiteral("--") << entry[1].toString();
    const auto result = co_await runSystemTool(m_processes, QStringLiteral("kwriteconfig") + m_generation, arguments);
    // Exit code 2: the key is locked by the administrator.
    if (result.exitCode != 0)
        qCWarning(lcVpn).noquote() << "kwriteconfig could not set" << entry[0].toString() << "(exit code"
                                   << result.exitCode << ')' << result.standardError.trimmed();
    co_return result.exitCode == 0;
}

QCoro::Task<bool> KdeProxySettings::apply(QJsonArray entries)
{
    // ProxyType switches between proxy and none, so it goes last.
    QList<Entry> addresses;
    QList<Entry> types;
    for (const auto &entry : entries)
        (entry.toArray()[0].toString() == typeKey ? types : addresses).append(entry.toArray());
    bool applied = true;
    for (const auto &entry : addresses + types) {
        const bool written = co_await set(entry);
        applied = applied && written;
    }
    co_await tellRunningPrograms();
    co_return applied;
}

QCoro::Task<> KdeProxySettings::tellRunningPrograms()
{
    // The signal Plasma's proxy page sends after saving; the empty protocol
    // means every one. Without a shell the empty string is "string:" alone:
    // "string:''" would name a protocol of two quote marks, and no program
    // would reload.
    const QStringList arguments { QStringLiteral("--session"), QStringLiteral("--type=signal"),
        QStringLiteral("/KIO/Scheduler"), QStringLiteral("org.kde.KIO.Scheduler.reparseSlaveConfiguration"),
        QStringLiteral("string:") };
    const auto result = co_await m_processes.run(QStringLiteral("dbus-send"), arguments, 30s);
    // The settings are written; programs started from now on read them.
    if (!result.started || result.exitCode != 0)
        qCWarning(lcVpn).noquote() << "running programs were not told of the new proxy settings"
                                   << result.standardError.trimmed();
}

QCoro::Task<> KdeProxySettings::pointAtCore()
{
    co_await apply(ours());
}

QCoro::Task<bool> KdeProxySettings::putBackSaved(QJsonArray saved)
{
    co_return co_await apply(std::move(saved));
}

QCoro::Task<> KdeProxySettings::clearOwnProxy()
{
    const auto type = co_await get(typeKey);
    if (type != QJsonValue(manualType))
        co_return;
    const auto http = co_await get(httpKey);
    if (http != QJsonValue(httpProxy()))
        co_return;
    QJsonArray off;
    off.append(QJsonArray { typeKey, noProxyType });
    co_await apply(off);
}

} // namespace corvane
