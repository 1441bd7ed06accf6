/*
 * Supplies the shared behaviour of the engines and picks the engine class at compile time: the
 * tunnel one on Windows, the Linux one elsewhere. The chosen engine receives its core locations,
 * config builder and network access as one bundle of parts.
 */
#include "vpn/vpn_engine.h"

#include "vpn/engine_context.h"
#include "vpn/engine_network.h"
#include "xray/client_config.h"

#include <QDir>

#ifdef Q_OS_WIN
#include "vpn/windows_tun_engine.h"
#else
#include "vpn/linux_engine.h"
#endif

namespace corvane {

QString vpnStatusName(VpnStatus status)
{
    switch (status) {
    case VpnStatus::disconnected:
        return QStringLiteral("disconnected");
    case VpnStatus::connecting:
        return QStringLiteral("connecting");
    case VpnStatus::connected:
        return QStringLiteral("connected");
    case VpnStatus::error:
        return QStringLiteral("error");
    }
    // Reached only by a value outside the four enumerators.
    return {};
}

QCoro::Task<bool> VpnEngine::requestPermission()
{
    co_return true;
}

QCoro::Task<> VpnEngine::warmUp()
{
    // A virtual call, so an engine that overrides only refreshStatus() is refreshed here too.
    co_await refreshStatus();
}

QCoro::Task<> VpnEngine::refreshStatus()
{
    co_return;
}

void VpnEngine::setStatus(VpnStatus status)
{
    // status() changes at once, while listeners get the captured value later. Setting connecting
    // and then error in one step still delivers both, though status() already reads error by then.
    m_status = status;
    // Listeners hear of it once the current step is over, never inside it.
    QMetaObject::invokeMethod(
        &m_stream, [stream = &m_stream, status] { Q_EMIT stream->changed(status); }, Qt::QueuedConnection);
}

std::unique_ptr<VpnEngine> VpnEngine::forPlatform(const EngineContext &context)
{
    return forPlatform(context, QString());
}

std::unique_ptr<VpnEngine> VpnEngine::forPlatform(const EngineContext &context, QString coreDir)
{
    const QDir executableDir(context.paths.executableDir);
    // The config lambda holds a reference to the service, not a copy, so the service must outlive
    // it.
    CoreEngineParts parts { CorePlaces::forSystem(context.paths.executableDir, coreDir),
        [&service = context.service](
            const QString &link, bool bypassRu) { return clientConfigText(link, bypassRu, service); },
        std::make_unique<QtEngineNetwork>(context.clock, context.service) };
#ifdef Q_OS_WIN
    return std::make_unique<WindowsTunEngine>(
        context, std::move(parts), executableDir.filePath(QStringLiteral("sing-box")));
#else
    return std::make_unique<LinuxEngine>(context, std::move(parts));
#endif
}

} // namespace corvane
