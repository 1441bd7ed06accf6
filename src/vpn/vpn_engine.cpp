#include "vpn/vpn_engine.h"

#include "vpn/engine_context.h"
#include "vpn/unavailable_engine.h"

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
    return {};
}

QCoro::Task<bool> VpnEngine::requestPermission()
{
    co_return true;
}

QCoro::Task<> VpnEngine::warmUp()
{
    co_await refreshStatus();
}

QCoro::Task<> VpnEngine::refreshStatus()
{
    co_return;
}

void VpnEngine::setStatus(VpnStatus status)
{
    m_status = status;
    // Listeners hear of it once the current step is over, never inside it.
    QMetaObject::invokeMethod(
        &m_stream, [stream = &m_stream, status] { Q_EMIT stream->changed(status); }, Qt::QueuedConnection);
}

std::unique_ptr<VpnEngine> VpnEngine::forPlatform(const EngineContext &context)
{
    return std::make_unique<UnavailableEngine>(context);
}

} // namespace corvane
