/*
 * Plays a failed connection through the usual status changes without doing any work.
 */
#include "vpn/unavailable_engine.h"

#include "common/failure.h"

namespace corvane {

UnavailableEngine::UnavailableEngine(const EngineContext &) { }

QCoro::Task<> UnavailableEngine::connect(QString, bool, QStringList)
{
    const auto sentence = QStringLiteral("Туннель в этой сборке ещё не поддерживается");
    setLastError(std::nullopt);
    setStatus(VpnStatus::connecting);
    setLastError(sentence);
    setStatus(VpnStatus::error);
    setStatus(VpnStatus::disconnected);
    throw Failure(sentence);
    // Never reached, but it makes this function a coroutine, so the failure comes out of the
    // awaited task and not out of the call itself.
    co_return;
}

QCoro::Task<> UnavailableEngine::disconnect()
{
    if (status() != VpnStatus::disconnected)
        setStatus(VpnStatus::disconnected);
    co_return;
}

QCoro::Task<> UnavailableEngine::cleanupAtLaunch()
{
    co_return;
}

} // namespace corvane
