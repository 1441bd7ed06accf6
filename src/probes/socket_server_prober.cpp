#include "probes/socket_server_prober.h"

#include "probes/socket_step.h"

#include <QSslSocket>
#include <QTcpSocket>

#include <memory>

namespace corvane {

namespace {

// Starts connecting `socket` and waits at most `limit` for the outcome.
QCoro::Task<SocketResult> connectWithin(Clock &clock, QAbstractSocket *socket, VpnServer server, Millis limit)
{
    auto step = SocketStep::watch(clock, socket);
    QObject::connect(socket, &QAbstractSocket::connected, socket, [step] { step->succeed(); });
    socket->connectToHost(server.host, quint16(server.port));
    const SocketResult result = co_await step->until(limit);
    co_return result;
}

} // namespace

SocketServerProber::SocketServerProber(Clock &clock, ProbeLimits limits)
    : m_clock(clock)
    , m_limits(limits)
    , m_gate(limits.maxOpenSockets)
{
}

QCoro::Task<std::optional<int>> SocketServerProber::ping(VpnServer server)
{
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
    const auto socket = std::make_unique<QTcpSocket>();
    const SocketResult result = co_await connectWithin(m_clock, socket.get(), server, m_limits.connect);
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
    const std::optional<QString> sni = server.realitySni();
    if (!sni)
        co_return std::nullopt;
    auto entry = m_gate.enter();
    const auto pass = co_await entry;
    const auto socket = std::make_unique<QSslSocket>();
    // The camouflage site's certificate is not ours to judge; what matters is
    // whether a handshake under its name gets through the user's network.
    socket->setPeerVerifyMode(QSslSocket::VerifyNone);
    const SocketResult connected = co_await connectWithin(m_clock, socket.get(), server, m_limits.realConnect);
    if (connected.outcome != SocketOutcome::succeeded) {
        socket->abort();
        co_return false;
    }
    auto handshake = SocketStep::watch(m_clock, socket.get());
    QObject::connect(socket.get(), &QSslSocket::encrypted, socket.get(), [handshake] { handshake->succeed(); });
    socket->setPeerVerifyName(*sni); // sent as SNI
    socket->startClientEncryption();
    const SocketResult encrypted = co_await handshake->until(m_limits.handshake);
    socket->abort();
    co_return encrypted.outcome == SocketOutcome::succeeded;
}

} // namespace corvane
