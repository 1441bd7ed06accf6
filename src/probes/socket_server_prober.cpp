/*
 * Measures server latency and checks TLS handshakes, as coroutines over sockets that each attempt
 * owns. A probe counts itself as running, and before opening a socket it takes a pass at the gate.
 * It then waits on a step that races the socket's signals against a limit. The pass and the socket
 * are locals, so both are gone once the attempt returns. Weak references to the steps let shutdown
 * end whatever is still waiting on a socket.
 */
#include "probes/socket_server_prober.h"

#include "probes/socket_step.h"

#include <QSslSocket>
#include <QTcpSocket>

#include <memory>

namespace corvane {

SocketServerProber::SocketServerProber(Clock &clock, ProbeLimits limits)
    : m_clock(clock)
    , m_limits(limits)
    , m_gate(limits.maxOpenSockets)
{
}

void SocketServerProber::shutdown()
{
    // Set before the steps are abandoned: a probe still queued at the gate has no step yet, and
    // this flag makes it fail when its turn comes.
    m_closing = true;
    for (const auto &weak : std::exchange(m_steps, {})) {
        if (const auto step = weak.lock())
            step->abandon();
    }
}

std::shared_ptr<SocketStep> SocketServerProber::watch(QAbstractSocket *socket)
{
    // Entries of finished steps are dropped on each new watch, so the list does not grow with
    // every probe of a long run.
    std::erase_if(m_steps, [](const std::weak_ptr<SocketStep> &weak) { return weak.expired(); });
    auto step = SocketStep::watch(m_clock, socket);
    m_steps.push_back(step);
    return step;
}

// Starts connecting `socket` and waits at most `limit` for the outcome.
QCoro::Task<SocketResult> SocketServerProber::connectWithin(
    QAbstractSocket *socket, const VpnServer &server, Millis limit)
{
    // The step exists before the connect starts, so its time includes the host name lookup and no
    // early error signal is missed.
    auto step = watch(socket);
    QObject::connect(socket, &QAbstractSocket::connected, socket, [step] { step->succeed(); });
    socket->connectToHost(server.host, quint16(server.port));
    const SocketResult result = co_await step->until(limit);
    co_return result;
}

// The lower of two connects is the answer: 80 ms then 45 ms gives 45. If the second fails, the
// first stands; if the first fails, there is no second. Each attempt passes the gate on its own.
QCoro::Task<std::optional<int>> SocketServerProber::ping(VpnServer server)
{
    const Running running(m_running);
    const std::optional<int> first = co_await pingOnce(server);
    if (!first)
        co_return std::nullopt;
    const std::optional<int> second = co_await pingOnce(server);
    co_return second ? std::min(*first, *second) : first;
}

QCoro::Task<std::optional<int>> SocketServerProber::pingOnce(VpnServer server)
{
    auto entry = m_gate.enter();
    const auto pass = co_await entry;
    // Tested after the wait, since shutdown may have come while this attempt was queued.
    if (m_closing)
        co_return std::nullopt;
    const auto socket = std::make_unique<QTcpSocket>();
    const SocketResult result = co_await connectWithin(socket.get(), server, m_limits.connect);
    // Also cuts off a connect still pending after a time-out. A disconnected signal raised here
    // finds the step already settled and changes nothing.
    socket->abort();
    switch (result.outcome) {
    case SocketOutcome::succeeded:
        co_return int(result.elapsedMs);
    case SocketOutcome::refused:
        // hysteria2 serves on UDP: a refused TCP connect still proves the
        // host is up, and how fast it said so is the delay.
        if (server.protocol == ServerProtocol::hysteria2)
            co_return int(result.elapsedMs);
        co_return std::nullopt;
    case SocketOutcome::failed:
    case SocketOutcome::timedOut:
        break;
    }
    co_return std::nullopt;
}

QCoro::Task<std::optional<bool>> SocketServerProber::realCheck(VpnServer server)
{
    const Running running(m_running);
    const std::optional<QString> sni = server.realitySni();
    if (!sni)
        co_return std::nullopt;
    auto entry = m_gate.enter();
    const auto pass = co_await entry;
    // False rather than empty, because empty is kept for servers that have no camouflage name.
    if (m_closing)
        co_return false;
    const auto socket = std::make_unique<QSslSocket>();
    // The camouflage site's certificate is not ours to judge; what matters is
    // whether a handshake under its name gets through the user's network.
    socket->setPeerVerifyMode(QSslSocket::VerifyNone);
    const SocketResult connected = co_await connectWithin(socket.get(), server, m_limits.realConnect);
    // The flag is tested again because shutdown may fall between the connect step settling and
    // this coroutine resuming; abandoning a settled step has no effect.
    if (connected.outcome != SocketOutcome::succeeded || m_closing) {
        socket->abort();
        co_return false;
    }
    // A fresh step gives the handshake its own stopwatch and limit. The connect step still hears
    // the socket's signals, but its result is already fixed.
    auto handshake = watch(socket.get());
    QObject::connect(socket.get(), &QSslSocket::encrypted, socket.get(), [handshake] { handshake->succeed(); });
    socket->setPeerVerifyName(*sni); // sent as SNI
    socket->startClientEncryption();
    const SocketResult encrypted = co_await handshake->until(m_limits.handshake);
    socket->abort();
    co_return encrypted.outcome == SocketOutcome::succeeded;
}

} // namespace corvane
