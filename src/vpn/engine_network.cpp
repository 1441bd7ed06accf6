#include "vpn/engine_network.h"

#include "probes/probe_internet.h"

#include <QCoro/QCoroSignal>
#include <QHostAddress>
#include <QTcpSocket>

namespace corvane {

namespace {

bool settled(QAbstractSocket::SocketState state)
{
    return state == QAbstractSocket::ConnectedState || state == QAbstractSocket::UnconnectedState;
}

} // namespace

QCoro::Task<bool> QtEngineNetwork::portOpens(quint16 port, Millis limit)
{
    // QCoro's own connect awaiter waits out the whole limit on a refused
    // port; the state changes answer a refusal at once.
    std::unique_ptr<QTcpSocket, void (*)(QTcpSocket *)> socket(new QTcpSocket, [](QTcpSocket *s) { s->deleteLater(); });
    m_clock.singleShot(limit, socket.get(), [s = socket.get()] {
        if (s->state() != QAbstractSocket::ConnectedState)
            s->abort();
    });
    socket->connectToHost(QHostAddress::LocalHost, port);
    while (!settled(socket->state()))
        co_await qCoro(socket.get(), &QAbstractSocket::stateChanged);
    const bool opened = socket->state() == QAbstractSocket::ConnectedState;
    socket->abort();
    co_return opened;
}

QCoro::Task<bool> QtEngineNetwork::internetWorks(std::optional<QString> proxy, Millis timeout)
{
    return probeInternet(m_clock, m_service.probeTargets, std::move(proxy), timeout);
}

} // namespace corvane
