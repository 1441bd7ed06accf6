#pragma once

#include "virtual_run.h"

#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace corvane::test {

// Accepts every connection on loopback and drops it at once, counting them.
class AcceptingListener {
public:
    explicit AcceptingListener(const QHostAddress &address = QHostAddress::LocalHost)
        : m_address(address)
    {
        QObject::connect(&m_server, &QTcpServer::newConnection, &m_server, [this] {
            while (auto *socket = m_server.nextPendingConnection()) {
                m_peerPorts << socket->peerPort();
                delete socket;
            }
        });
        m_server.listen(address);
    }
    quint16 port() const { return m_server.serverPort(); }

    // Connections accepted so far, settle()'s own not counted.
    int accepted() const { return int(m_peerPorts.size()) - m_ownConnections; }

    // Returns once every connection made before the call has been accepted:
    // one of our own queues up behind them and is waited for, so "nothing
    // was accepted" needs no fixed wait. False if it never arrived.
    bool settle()
    {
        const qsizetype before = m_peerPorts.size();
        QTcpSocket own;
        own.connectToHost(m_address, port());
        const bool arrived
            = pumpUntil([&] { return own.localPort() != 0 && m_peerPorts.indexOf(own.localPort(), before) >= 0; });
        m_ownConnections += arrived ? 1 : 0;
        return arrived;
    }

private:
    QHostAddress m_address;
    QTcpServer m_server;
    QList<quint16> m_peerPorts;
    int m_ownConnections = 0;
};

// A loopback port nobody listens on: connects to it are refused.
inline quint16 refusedPort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost);
    return probe.serverPort(); // closed when `probe` goes
}

// A listener that never accepts, with room for one connection in its queue:
// the first connect completes in the kernel, every later one goes
// unanswered (its SYN is dropped) until the connect limit ends it.
class OneSlotListener {
public:
    OneSlotListener()
    {
        m_fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address {};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(m_fd, reinterpret_cast<sockaddr *>(&address), sizeof address);
        ::listen(m_fd, 0);
        socklen_t length = sizeof address;
        ::getsockname(m_fd, reinterpret_cast<sockaddr *>(&address), &length);
        m_port = ntohs(address.sin_port);
    }
    ~OneSlotListener() { ::close(m_fd); }
    OneSlotListener(const OneSlotListener &) = delete;
    OneSlotListener &operator=(const OneSlotListener &) = delete;

    quint16 port() const { return m_port; }

    // Takes the one slot, so that every connect from now on times out.
    void fill()
    {
        m_filler.connectToHost(QHostAddress::LocalHost, m_port);
        m_filler.waitForConnected(int(hangLimit.count()));
    }

private:
    int m_fd = -1;
    quint16 m_port = 0;
    QTcpSocket m_filler;
};

} // namespace corvane::test
