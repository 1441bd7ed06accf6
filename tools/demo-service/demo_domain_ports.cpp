/*
 * Gives each domain a TCP listener of its own that can be shut and brought back. open() has to
 * come first, since it stores the address and the port numbers that setOpen() listens on again and
 * portOf() looks up.
 */
#include "demo_domain_ports.h"

#include <QAbstractHttpServer>
#include <QTcpServer>
#include <QTcpSocket>

namespace corvane {

bool DemoDomainPorts::open(
    const QStringList &domains, const QHostAddress &address, QAbstractHttpServer &server, QString *error)
{
    m_address = address;
    for (const QString &domain : domains) {
        // The parent is set before listen() can fail, so a listener that never opened is still
        // freed with the server.
        auto *listener = new QTcpServer(&server);
        if (!listener->listen(address, 0)) {
            *error = QStringLiteral("cannot open a port for %1: %2").arg(domain, listener->errorString());
            return false;
        }
        server.bind(listener);
        // The port is noted here because a closed QTcpServer reports port 0, and reopening needs
        // the original number.
        m_listeners.insert(domain, { listener, listener->serverPort() });
    }
    return true;
}

quint16 DemoDomainPorts::portOf(const QString &domain) const
{
    return m_listeners.value(domain).port;
}

bool DemoDomainPorts::setOpen(const QString &domain, bool open, QString *error)
{
    const auto found = m_listeners.constFind(domain);
    if (found == m_listeners.constEnd()) {
        *error = QStringLiteral("no port of its own: %1").arg(domain);
        return false;
    }
    QTcpServer *listener = found->server;
    if (!open) {
        listener->close();
        // Accepted connections are the listener's children until they end.
        for (QTcpSocket *connection : listener->findChildren<QTcpSocket *>())
            connection->abort();
        return true;
    }
    // Opening an open port succeeds without calling listen(), which fails on a server that is
    // already listening.
    if (listener->isListening() || listener->listen(m_address, found->port))
        return true;
    *error = QStringLiteral("cannot reopen port %1 for %2: %3").arg(found->port).arg(domain, listener->errorString());
    return false;
}

} // namespace corvane
