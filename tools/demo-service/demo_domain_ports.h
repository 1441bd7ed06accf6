#pragma once

#include <QHash>
#include <QHostAddress>
#include <QString>

class QAbstractHttpServer;
class QTcpServer;

namespace corvane {

// A listening port of its own for each service domain, so a test can close
// one domain's port (a refused connection, as when a domain is blocked by
// address) while the others keep answering.
class DemoDomainPorts {
public:
    // Opens one free port per domain on `address` and hands each listener to
    // `server`, which owns it from then on. False with `error` set when a
    // port cannot be opened.
    bool open(const QStringList &domains, const QHostAddress &address, QAbstractHttpServer &server, QString *error);

    // 0 for a name without a port of its own.
    quint16 portOf(const QString &domain) const;
    bool contains(const QString &domain) const { return m_listeners.contains(domain); }

    // Closing drops the connections already made to the port too, so a
    // client's kept-alive connection cannot slip past the refusal. Reopening
    // takes the same port again; false with `error` set when it is taken.
    bool setOpen(const QString &domain, bool open, QString *error);

private:
    struct Listener {
        QTcpServer *server = nullptr;
        quint16 port = 0;
    };

    QHostAddress m_address;
    QHash<QString, Listener> m_listeners;
};

} // namespace corvane
