#include "vpn/windows_proxy_settings.h"

#include "vpn/system_tool.h"
#include "vpn/vpn_log.h"

#include <QJsonArray>
#include <QRegularExpression>

namespace corvane {

namespace {

const QString reg = QStringLiteral("reg");
const QString journalKey = QStringLiteral("registry");
const QString dword = QStringLiteral("REG_DWORD");
const QString text = QStringLiteral("REG_SZ");
const QString ourServer = QStringLiteral("127.0.0.1:10809");
const QString ourOverride = QStringLiteral("localhost;127.*;10.*;172.16.*;192.168.*;<local>");

// The values switching on changes, and "AutoConfigURL", which decides
// together with them where the user's traffic goes.
const QStringList savedNames { QStringLiteral("ProxyEnable"), QStringLiteral("ProxyServer"),
    QStringLiteral("ProxyOverride"), QStringLiteral("AutoConfigURL") };

// Tells WinINet-based programs to re-read the settings: option 39 (settings
// changed), then 37 (refresh), on a null handle.
const QString winInetScript = QStringList {
    QStringLiteral("Add-Type -Namespace Cv -Name Wi -MemberDefinition @\""),
    QStringLiteral("[DllImport(\"wininet.dll\", SetLastError=true)]"),
    QStringLiteral("public static extern bool InternetSetOption(IntPtr h, int opt, IntPtr buf, int len);"),
    QStringLiteral("\"@ ; [Cv.Wi]::InternetSetOption([IntPtr]::Zero,39,[IntPtr]::Zero,0) | Out-Null ; "
                   "[Cv.Wi]::InternetSetOption([IntPtr]::Zero,37,[IntPtr]::Zero,0) | Out-Null"),
}.join(QLatin1Char('\n'));

} // namespace

const QString WindowsProxySettings::internetSettingsKey
    = QStringLiteral("HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\Internet Settings");

WindowsProxySettings::WindowsProxySettings(ProcessRunner &processes, QString appDataDir)
    : m_processes(processes)
    , m_journal(std::move(appDataDir))
{
}

QCoro::Task<std::optional<WindowsProxySettings::RegValue>> WindowsProxySettings::query(QString name)
{
    const QStringList arguments { QStringLiteral("query"), internetSettingsKey, QStringLiteral("/v"), name };
    const auto result = co_await runSystemTool(m_processes, reg, arguments);
    if (result.exitCode != 0)
        co_return std::nullopt;
    // "    ProxyServer    REG_SZ    127.0.0.1:8080"
    const QRegularExpression line(
        QStringLiteral("^\\s*%1\\s+(REG_\\w+)(?:[ \\t]+(.*))?$").arg(QRegularExpression::escape(name)),
        QRegularExpression::MultilineOption | QRegularExpression::CaseInsensitiveOption);
    const auto match = line.match(QString::fromLocal8Bit(result.standardOutput).remove(QLatin1Char('\r')));
    if (!match.hasMatch())
        co_return std::nullopt;
    RegValue value { match.captured(1), match.captured(2).trimmed() };
    // `reg query` prints numbers in hexadecimal; `reg add` reads decimal.
    if (value.type == dword)
        value.data = QString::number(value.data.toUInt(nullptr, 16));
    co_return value;
}

QCoro::Task<> WindowsProxySettings::add(QString name, QString type, QString data)
{
    const QStringList arguments { QStringLiteral("add"), internetSettingsKey, QStringLiteral("/v"), name,
        QStringLiteral("/t"), type, QStringLiteral("/d"), data, QStringLiteral("/f") };
    co_await runSystemTool(m_processes, reg, arguments);
}

QCoro::Task<> WindowsProxySettings::remove(QString name)
{
    const QStringList arguments { QStringLiteral("delete"), internetSettingsKey, QStringLiteral("/v"), name,
        QStringLiteral("/f") };
    co_await runSystemTool(m_processes, reg, arguments);
}

QCoro::Task<bool> WindowsProxySettings::proxyEnabled()
{
    const QStringList arguments { QStringLiteral("query"), internetSettingsKey, QStringLiteral("/v"),
        QStringLiteral("ProxyEnable") };
    try {
        const auto result = co_await runSystemTool(m_processes, reg, arguments);
        static const QRegularExpression on(QStringLiteral("ProxyEnable\\s+REG_DWORD\\s+0x0*1\\b"));
        co_return on.match(QString::fromLocal8Bit(result.standardOutput)).hasMatch();
    } catch (const std::exception &) {
        // Unknown means "try switching off anyway".
        co_return true;
    }
}

QCoro::Task<> WindowsProxySettings::notifyWinInet()
{
    const QStringList arguments { QStringLiteral("-NoProfile"), QStringLiteral("-NonInteractive"),
        QStringLiteral("-Command"), winInetScript };
    co_await runSystemTool(m_processes, QStringLiteral("powershell"), arguments);
}

QCoro::Task<> WindowsProxySettings::saveJournal()
{
    QJsonArray saved;
    for (const auto &name : savedNames) {
        const auto value = co_await query(name);
        QJsonObject entry { { QStringLiteral("name"), name } };
        if (value) {
            entry.insert(QStringLiteral("type"), value->type);
            entry.insert(QStringLiteral("data"), value->data);
        }
        saved.append(entry);
    }
    if (!m_journal.save(QJsonObject { { journalKey, saved } }))
        qCWarning(lcVpn) << "the user's proxy settings could not be saved; switching on anyway";
}

QCoro::Task<> WindowsProxySettings::switchOn()
{
    // A journal left by a run that died holds the user's values; our own
    // must never replace it.
    if (!m_journal.exists())
        co_await saveJournal();
    co_await add(QStringLiteral("ProxyEnable"), dword, QStringLiteral("1"));
    co_await add(QStringLiteral("ProxyServer"), text, ourServer);
    co_await add(QStringLiteral("ProxyOverride"), text, ourOverride);
    co_await notifyWinInet();
}

QCoro::Task<> WindowsProxySettings::restore(QJsonObject saved)
{
    const auto entries = saved.value(journalKey).toArray();
    for (const auto &item : entries) {
        const auto entry = item.toObject();
        const auto name = entry.value(QStringLiteral("name")).toString();
        if (!savedNames.contains(name))
            continue;
        const auto type = entry.value(QStringLiteral("type")).toString();
        if (type.isEmpty())
            co_await remove(name);
        else if (type == dword || type == text || type == QStringLiteral("REG_EXPAND_SZ"))
            co_await add(name, type, entry.value(QStringLiteral("data")).toString());
    }
    co_await notifyWinInet();
    m_journal.remove();
}

QCoro::Task<> WindowsProxySettings::switchOff()
{
    if (auto saved = m_journal.load()) {
        co_await restore(*saved);
        co_return;
    }
    const bool enabled = co_await proxyEnabled();
    if (!enabled)
        co_return;
    // No journal: a proxy of the user's own is not ours to switch off.
    const auto server = co_await query(QStringLiteral("ProxyServer"));
    if (!server || server->data != ourServer)
        co_return;
    co_await add(QStringLiteral("ProxyEnable"), dword, QStringLiteral("0"));
    co_await notifyWinInet();
}

} // namespace corvane
