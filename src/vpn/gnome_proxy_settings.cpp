#include "vpn/gnome_proxy_settings.h"

#include "vpn/local_xray_engine.h"
#include "vpn/system_tool.h"
#include "vpn/vpn_log.h"

#include <QJsonArray>

namespace corvane {

namespace {

const QString program = QStringLiteral("gsettings");
const QString proxySchema = QStringLiteral("org.gnome.system.proxy");
const QString journalKey = QStringLiteral("gsettings");
const QString ourHost = QStringLiteral("'127.0.0.1'");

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
        { proxySchema, QStringLiteral("mode") },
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

QCoro::Task<QString> GnomeProxySettings::get(QString schema, QString key)
{
    const QStringList arguments { QStringLiteral("get"), schema, key };
    const auto result = co_await runSystemTool(m_processes, program, arguments);
    co_return result.exitCode == 0 ? QString::fromUtf8(result.standardOutput).trimmed() : QString();
}

QCoro::Task<> GnomeProxySettings::set(QString schema, QString key, QString value)
{
    const QStringList arguments { QStringLiteral("set"), schema, key, value };
    const auto result = co_await runSystemTool(m_processes, program, arguments);
    if (result.exitCode != 0)
        qCWarning(lcVpn).noquote() << "gsettings could not set" << schema << key << result.standardError.trimmed();
}

QCoro::Task<> GnomeProxySettings::saveJournal()
{
    QJsonArray saved;
    for (const auto &setting : changedKeys()) {
        const auto value = co_await get(setting.schema, setting.key);
        if (!value.isEmpty())
            saved.append(QJsonArray { setting.schema, setting.key, value });
    }
    if (!m_journal.save(QJsonObject { { journalKey, saved } }))
        qCWarning(lcVpn) << "the user's proxy settings could not be saved; switching on anyway";
}

QCoro::Task<> GnomeProxySettings::switchOn()
{
    // A journal left by a run that died holds the user's settings; our own
    // values must never replace it.
    if (!m_journal.exists())
        co_await saveJournal();
    const auto values = ourValues();
    for (qsizetype i = 0; i < changedKeys().size(); ++i)
        co_await set(changedKeys()[i].schema, changedKeys()[i].key, values[i]);
}

QCoro::Task<> GnomeProxySettings::restore(QJsonObject saved)
{
    const auto entries = saved.value(journalKey).toArray();
    for (const auto &entry : entries) {
        const auto fields = entry.toArray();
        if (fields.size() == 3)
            co_await set(fields[0].toString(), fields[1].toString(), fields[2].toString());
    }
    m_journal.remove();
}

QCoro::Task<> GnomeProxySettings::switchOff()
{
    if (auto saved = m_journal.load()) {
        co_await restore(*saved);
        co_return;
    }
    // No journal: only a proxy that points at our core is ours to clear.
    const auto mode = co_await get(proxySchema, QStringLiteral("mode"));
    if (mode != QStringLiteral("'manual'"))
        co_return;
    const auto http = proxySchema + QStringLiteral(".http");
    const auto host = co_await get(http, QStringLiteral("host"));
    const auto port = co_await get(http, QStringLiteral("port"));
    if (host != ourHost || port != QString::number(LocalXrayEngine::httpPort))
        co_return;
    co_await set(proxySchema, QStringLiteral("mode"), QStringLiteral("'none'"));
}

} // namespace corvane
