#pragma once

#include "core_lab/lab_dns_responder.h"
#include "core_lab/lab_world.h"
#include "raw_http_server.h"

namespace corvane::test {

// Where the VLESS server's freedom outbound redirects everything the tunnel
// carries: HTTP on a loopback port answering 204 on lab::probePath, and a
// DNS responder on the same port number over UDP (the tunnel carries the
// client core's DNS questions as well).
class LabSink {
public:
    LabSink()
        : m_dns(m_http.port(), QHostAddress(lab::resolvedAddress))
    {
        RawHttpReply noContent;
        noContent.status = 204;
        m_http.script(lab::probePath.toUtf8(), noContent);
    }

    bool isListening() const { return m_http.port() != 0 && m_dns.isListening(); }
    quint16 port() const { return m_http.port(); }
    // "127.0.0.1:<port>", the target of the server's redirect.
    QString endpoint() const { return m_http.endpoint(); }
    const QList<RawHttpRequest> &requests() const { return m_http.requests; }
    const QStringList &dnsQuestions() const { return m_dns.questions(); }

private:
    RawHttpServer m_http;
    LabDnsResponder m_dns;
};

} // namespace corvane::test
