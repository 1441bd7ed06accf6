/*
 * Ties one connection attempt to the system proxy switch around the shared core sequence.
 * connect() publishes a ConnectAttempt in m_attempt for as long as the base connect runs;
 * setSystemProxy() hands it to the switch-on and abandonConnect() marks it abandoned.
 * killStrayCore() stands apart from this and works through console tools.
 */
#include "vpn/windows_vpn_engine.h"

#include "vpn/connect_attempt.h"
#include "vpn/system_tool.h"

namespace corvane {

namespace {

// Only cores started with this client's configuration file; other copies of
// the core on the machine belong to someone else.
const QString strayCoreScript
    = QStringLiteral("Get-CimInstance Win32_Process -Filter \"Name='xray.exe'\" | Where-Object { $_.CommandLine -like "
                     "'*corvane-xray.json*' } | ForEach-Object { Stop-Process -Id $_.ProcessId -Force -ErrorAction "
                     "SilentlyContinue }");

} // namespace

WindowsVpnEngine::WindowsVpnEngine(const EngineContext &context, CoreEngineParts parts, unsigned codePage)
    : LocalXrayEngine(context, std::move(parts))
    , m_codePage(codePage)
    , m_systemProxy(context.processes, context.paths.appDataDir, codePage)
{
}

QCoro::Task<> WindowsVpnEngine::connect(QString link, bool bypassRu, QStringList directApps)
{
    // The local copy identifies this call: another connect may replace m_attempt while this one is
    // suspended in the base class.
    const auto attempt = std::make_shared<ConnectAttempt>();
    m_attempt = attempt;
    std::exception_ptr failure;
    try {
        co_await LocalXrayEngine::connect(std::move(link), bypassRu, std::move(directApps));
    } catch (...) {
        // Held rather than thrown on at once, so that the attempt is released on failure as on
        // success.
        failure = std::current_exception();
    }
    // Clears only its own attempt; a newer one must stay reachable for abandonConnect().
    if (m_attempt == attempt)
        m_attempt.reset();
    if (failure)
        std::rethrow_exception(failure);
}

void WindowsVpnEngine::abandonConnect()
{
    if (m_attempt)
        m_attempt->abandon();
}

QCoro::Task<> WindowsVpnEngine::setSystemProxy(bool on)
{
    if (on)
        co_await m_systemProxy.switchOn(m_attempt);
    else
        co_await m_systemProxy.switchOff();
}

QCoro::Task<> WindowsVpnEngine::killStrayCore()
{
    const QStringList listing { QStringLiteral("/fi"), QStringLiteral("imagename eq xray.exe"), QStringLiteral("/nh") };
    const auto found = co_await processes().run(QStringLiteral("tasklist"), listing, 30s);
    // A listing without the name ends here and spares the PowerShell start. If tasklist did not
    // start, nothing is known, so the script runs anyway.
    if (found.started && !consoleText(found.standardOutput).toLower().contains(QLatin1String("xray.exe")))
        co_return;
    const QStringList arguments { QStringLiteral("-NoProfile"), QStringLiteral("-NonInteractive"),
        QStringLiteral("-Command"), strayCoreScript };
    co_await runSystemTool(processes(), QStringLiteral("powershell"), arguments);
}

} // namespace corvane
