/*
 * Switches the per-user Windows proxy by running reg for each registry value and powershell to
 * announce the result. Switching on reads the old values into the journal, writes the new ones and
 * then notifies. Switching off takes one of two paths: with usable journal entries it writes them
 * back and drops the journal key, otherwise it turns the proxy off only if the server value is the
 * one written here. The journal is the link between the two directions and outlives the process,
 * so the order of saving, writing and dropping it matters.
 */
#include "vpn/windows_proxy_settings.h"

#include "platform/console_text.h"
#include "vpn/connect_attempt.h"
#include "vpn/system_tool.h"
#include "vpn/vpn_log.h"

#include <QJsonObject>
#include <QRegularExpression>

namespace corvane {

namespace {

const QString reg = QStringLiteral("reg");
const QString journalKey = QStringLiteral("registry");
const QString dword = QStringLiteral("REG_DWORD");
const QString text = QStringLiteral("REG_SZ");
// switchOn() writes this text and switchOff() compares against it to recognise its own proxy, so
// both must keep using the same constant.
const QString ourServer = QStringLiteral("127.0.0.1:10809");
const QString ourOverride = QStringLiteral("localhost;127.*;10.*;172.16.*;192.168.*;<local>");
const QString nameField = QStringLiteral("name");
const QString typeField = QStringLiteral("type");
const QString dataField = QStringLiteral("data");
// reg's exit code when it cannot find the value.
constexpr int notFound = 1;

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

// A journal entry names one of the saved values and holds what reg showed,
// or no type at all for a value that did not exist.
bool usableEntry(const QJsonValue &item)
{
    static const QStringList types { dword, text, QStringLiteral("REG_EXPAND_SZ") };
    const auto entry = item.toObject();
    if (!savedNames.contains(entry.value(nameField).toString()))
        return false;
    // An entry with only a name passes and later means "delete this value". One with type REG_SZ
    // but no string data is rejected, as is one with an unlisted type such as REG_BINARY.
    return !entry.contains(typeField)
        || (types.contains(entry.value(typeField).toString()) && entry.value(dataField).isString());
}

} // namespace

const QString WindowsProxySettings::internetSettingsKey
    = QStringLiteral("HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\Internet Settings");

WindowsProxySettings::WindowsProxySettings(ProcessRunner &processes, QString appDataDir, unsigned codePage)
    : m_processes(processes)
    , m_journal(std::move(appDataDir))
    , m_codePage(codePage)
{
}

// Has three outcomes that callers must keep apart: no result when the read failed, a result with
// an empty type when the value does not exist, and a filled one otherwise.
QCoro::Task<std::optional<WindowsProxySettings::RegValue>> WindowsProxySettings::query(QString name)
{
    const QStringList arguments { QStringLiteral("query"), internetSettingsKey, QStringLiteral("/v"), name };
    const auto result = co_await runSystemTool(m_processes, reg, arguments);
    if (result.exitCode == notFound)
        co_return RegValue {};
    // "    ProxyServer    REG_SZ    127.0.0.1:8080"
    const QRegularExpression line(
        QStringLiteral("^\\s*%1\\s+(REG_\\w+)(?:[ \\t]+(.*))?$").arg(QRegularExpression::escape(name)),
        QRegularExpression::MultilineOption | QRegularExpression::CaseInsensitiveOption);
    // Carriage returns go first, because the pattern's line end matches only before a line feed.
    // The data part is optional, so a REG_SZ value holding an empty string still matches.
    const auto match = line.match(decodeConsoleOutput(result.standardOutput, m_codePage).remove(QLatin1Char('\r')));
    if (result.exitCode != 0 || !match.hasMatch()) {
        qCWarning(lcVpn).noquote() << "reg could not read" << name << "- exit code" << result.exitCode
                                   << decodeConsoleOutput(result.standardError, m_codePage).trimmed();
        co_return std::nullopt;
    }
    // For a line ending in "REG_DWORD    0x1" this holds "0x1", which the conversion below turns
    // into "1", the form restore() hands back to reg.
    RegValue value { match.captured(1), match.captured(2).trimmed() };
    // `reg query` prints numbers in hexadecimal; `reg add` reads decimal.
    if (value.type == dword)
        value.data = QString::number(value.data.toUInt(nullptr, 16));
    co_return value;
}

QCoro::Task<bool> WindowsProxySettings::add(QString name, QString type, QString data)
{
    // The /f flag overwrites an existing value without asking; otherwise reg would wait for an
    // answer on its input.
    const QStringList arguments { QStringLiteral("add"), internetSettingsKey, QStringLiteral("/v"), name,
        QStringLiteral("/t"), type, QStringLiteral("/d"), data, QStringLiteral("/f") };
    const auto result = co_await runSystemTool(m_processes, reg, arguments);
    co_return result.exitCode == 0;
}

QCoro::Task<bool> WindowsProxySettings::remove(QString name)
{
    const QStringList arguments { QStringLiteral("delete"), internetSettingsKey, QStringLiteral("/v"), name,
        QStringLiteral("/f") };
    const auto result = co_await runSystemTool(m_processes, reg, arguments);
    // A value that is already gone is what removing wants.
    co_return result.exitCode == 0 || result.exitCode == notFound;
}

QCoro::Task<bool> WindowsProxySettings::proxyEnabled()
{
    const QStringList arguments { QStringLiteral("query"), internetSettingsKey, QStringLiteral("/v"),
        QStringLiteral("ProxyEnable") };
    try {
        const auto result = co_await runSystemTool(m_processes, reg, arguments);
        // Matches 0x1 and 0x00000001, but neither 0x0 nor 0x10, because the number has to end
        // right after the 1.
        static const QRegularExpression on(QStringLiteral("ProxyEnable\\s+REG_DWORD\\s+0x0*1\\b"));
        co_return on.match(decodeConsoleOutput(result.standardOutput, m_codePage)).hasMatch();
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

// Collects all values before writing the file once, so giving up or failing halfway leaves no
// partial journal behind.
QCoro::Task<> WindowsProxySettings::saveJournal(std::shared_ptr<const ConnectAttempt> attempt)
{
    QJsonArray saved;
    for (const auto &name : savedNames) {
        const auto value = co_await query(name);
        // Checked after each read, since the connect may have been abandoned while reg was
        // running.
        attempt->check();
        // Saved as missing, an unread value would be deleted on the way back.
        if (!value)
            throw Failure(ProxyJournal::settingsUnreadable);
        QJsonObject entry { { nameField, name } };
        // An empty type means the value did not exist. The entry then keeps its name alone, and
        // restore() deletes the value instead of writing an empty one.
        if (!value->type.isEmpty()) {
            entry.insert(typeField, value->type);
            entry.insert(dataField, value->data);
        }
        saved.append(entry);
    }
    // Without a journal the old values cannot be brought back; switchOff() can then only clear
    // ProxyEnable.
    if (!m_journal.save(journalKey, saved))
        qCWarning(lcVpn) << "the user's proxy settings could not be saved; switching on anyway";
}

QCoro::Task<> WindowsProxySettings::switchOn(std::shared_ptr<const ConnectAttempt> attempt)
{
    attempt->check();
    // A journal left by a run that died holds the user's values; our own
    // must never replace it.
    if (!m_journal.exists())
        co_await saveJournal(attempt);
    co_await add(QStringLiteral("ProxyEnable"), dword, QStringLiteral("1"));
    co_await add(QStringLiteral("ProxyServer"), text, ourServer);
    co_await add(QStringLiteral("ProxyOverride"), text, ourOverride);
    // Comes after the three writes, so that programs re-reading the settings find the complete
    // set.
    co_await notifyWinInet();
}

// Goes on past a value that fails, so one refusal does not keep the others from being put back.
// Repeating it is harmless, as the same entries lead to the same writes and deletions.
QCoro::Task<> WindowsProxySettings::restore(QJsonArray saved)
{
    QStringList notPutBack;
    for (const auto &item : saved) {
        const auto entry = item.toObject();
        const auto name = entry.value(nameField).toString();
        bool written = false;
        if (entry.contains(typeField))
            written = co_await add(name, entry.value(typeField).toString(), entry.value(dataField).toString());
        else
            written = co_await remove(name);
        if (!written)
            notPutBack << name;
    }
    // Runs before the failure is thrown, so the values that were put back take effect even when
    // others were not.
    co_await notifyWinInet();
    if (!notPutBack.isEmpty()) {
        qCWarning(lcVpn).noquote() << "reg could not put back" << notPutBack.join(QStringLiteral(", "))
                                   << "- the journal stays for the next launch";
        throw Failure(ProxyJournal::settingsNotPutBack);
    }
    // Dropped last: if the process dies earlier, the entries are still there to be restored again.
    m_journal.remove(journalKey);
}

QCoro::Task<> WindowsProxySettings::switchOff()
{
    if (auto saved = m_journal.load(journalKey, usableEntry)) {
        co_await restore(*saved);
        co_return;
    }
    // Spares the second query when the proxy is already off. An unknown state counts as on and is
    // left to the server comparison.
    const bool enabled = co_await proxyEnabled();
    if (!enabled)
        co_return;
    // No journal: a proxy of the user's own is not ours to switch off.
    const auto server = co_await query(QStringLiteral("ProxyServer"));
    // A missing ProxyServer gives empty data, which differs from our server too, so the settings
    // stay untouched in that case as well.
    if (!server || server->data != ourServer)
        co_return;
    co_await add(QStringLiteral("ProxyEnable"), dword, QStringLiteral("0"));
    co_await notifyWinInet();
}

} // namespace corvane
