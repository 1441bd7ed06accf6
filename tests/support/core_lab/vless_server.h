#pragma once

#include "core_lab/lab_certificate.h"

#include <QByteArray>
#include <QString>

namespace corvane::test {

// One VLESS server of the lab: a second v2ray on 127.0.0.1 whose freedom
// outbound redirects every connection and datagram to `redirect`.
struct VlessServerSetup {
    // "tcp", "ws" or "h2" (h2 needs tls).
    QString network = QStringLiteral("tcp");
    bool tls = false;
    quint16 port = 0;
    QString userId;
    // "127.0.0.1:<port>" of the lab's sink.
    QString redirect;
    // Used when `tls` is set; issued for vlessServerName.
    LabCertificate certificate;
};

// The TLS name, ws Host and h2 host of every lab server.
inline const QString vlessServerName = QStringLiteral("vless.test");
inline const QString vlessPath = QStringLiteral("/lab");

// The server's configuration document.
QByteArray vlessServerConfig(const VlessServerSetup &setup);

// The share link a user of this server would get, for `userId` (which may
// differ from the server's to show a refused user).
QString vlessLink(const VlessServerSetup &setup, const QString &userId);

} // namespace corvane::test
