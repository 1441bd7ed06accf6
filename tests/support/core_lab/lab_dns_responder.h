#pragma once

#include <QHostAddress>
#include <QStringList>
#include <QUdpSocket>

namespace corvane::test {

// Answers DNS questions on UDP 127.0.0.1:`port`: every A question gets
// `answer`, every other type an empty answer. The VLESS server's redirect
// sends the client core's DNS traffic (aimed at public resolvers) here too,
// so without it each name would stall the core for its 4-second DNS limit.
class LabDnsResponder : public QObject {
public:
    LabDnsResponder(quint16 port, const QHostAddress &answer);

    bool isListening() const { return m_socket.state() == QAbstractSocket::BoundState; }
    // Names asked, in order, for diagnostics.
    const QStringList &questions() const { return m_questions; }

private:
    void readQuestions();
    void answer(const QByteArray &query, const QHostAddress &peer, quint16 peerPort);

    QUdpSocket m_socket;
    quint32 m_answer;
    QStringList m_questions;
};

} // namespace corvane::test
