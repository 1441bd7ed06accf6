#include "vpn/linux_engine.h"

#include "vpn/gnome_proxy_settings.h"
#include "vpn/kde_proxy_settings.h"
#include "vpn/vpn_log.h"

namespace corvane {

namespace {

const QString noDesktopProxy = QStringLiteral(
    "Системный прокси здесь не настраивается автоматически — укажите в программах прокси 127.0.0.1:10809 (HTTP) "
    "или 127.0.0.1:10808 (SOCKS).");

constexpr int goneChecks = 20;
constexpr Millis goneCheckPause = 50ms;
// Debian's v2ray, run where no Xray was found (see findCore).
const QString coreStandIn = QStringLiteral("v2ray");

std::unique_ptr<DesktopProxySettings> desktopProxyOf(const DesktopSession &session, const EngineContext &context)
{
    switch (session.proxyKind()) {
    case DesktopProxyKind::gnome:
        return std::make_unique<GnomeProxySettings>(context.processes, context.paths.appDataDir);
    case DesktopProxyKind::kde:
        return std::make_unique<KdeProxySettings>(context.processes, context.paths.appDataDir);
    case DesktopProxyKind::noSession:
    case DesktopProxyKind::unsupported:
        break;
    }
    return nullptr;
}

} // namespace

LinuxEngine::LinuxEngine(const EngineContext &context, CoreEngineParts parts, QString procRoot, ProcessKiller kill,
    const DesktopSession &session)
    : LocalXrayEngine(context, std::move(parts))
    , m_desktopProxy(desktopProxyOf(session, context))
    , m_procs(std::move(procRoot))
    , m_kill(std::move(kill))
{
}

QCoro::Task<> LinuxEngine::connect(QString link, bool bypassRu, QStringList directApps)
{
    std::exception_ptr failure;
    try {
        co_await LocalXrayEngine::connect(std::move(link), bypassRu, std::move(directApps));
    } catch (...) {
        failure = std::current_exception();
    }
    // A connect that failed before switching on leaves its reading unused;
    // it must not outlive the connect.
    if (m_desktopProxy)
        co_await m_desktopProxy->finishReadAhead();
    if (failure)
        std::rethrow_exception(failure);
}

void LinuxEngine::coreStarted()
{
    // The desktop's settings take a string of tool runs to read; they are
    // read while the core starts instead of after the probe. Begun once the
    // core is spawned, their own spawns do not hold up its first port check.
    if (m_desktopProxy)
        m_desktopProxy->readAhead();
}

QCoro::Task<> LinuxEngine::setSystemProxy(bool on)
{
    if (!m_desktopProxy) {
        if (on)
            setLastError(noDesktopProxy);
        co_return;
    }
    if (!on) {
        co_await m_desktopProxy->switchOff();
        co_return;
    }
    const bool switched = co_await m_desktopProxy->switchOn();
    if (!switched)
        setLastError(noDesktopProxy);
}

QCoro::Task<> LinuxEngine::killStrayCore()
{
    // A core outlives a client that was killed; it still holds the ports.
    // Ours is a core started with our configuration file; any other program
    // naming the file (a pager, an editor) is the user's business.
    const QStringList coreNames { coreExecutableName(), coreStandIn };
    QList<qint64> strays;
    for (const qint64 pid : m_procs.withArgument(configPath())) {
        if (!coreNames.contains(m_procs.programName(pid)))
            continue;
        qCInfo(lcVpn) << "ending a stray core" << pid;
        if (m_kill(pid))
            strays << pid;
        else
            qCWarning(lcVpn) << "could not end the stray core" << pid;
    }
    for (const qint64 pid : strays) {
        for (int check = 0; check < goneChecks && !m_procs.isGone(pid); ++check)
            co_await clock().sleep(goneCheckPause);
    }
}

} // namespace corvane
