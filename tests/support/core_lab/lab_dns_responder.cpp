/*
 * Parses each DNS query by hand and writes the reply straight back to its sender. The constructor
 * binds the socket, and from then on the work is driven by readyRead, so the owning thread must
 * keep its event loop turning. A query that does not parse gets no reply; one that does has its
 * name recorded before the reply is built, whatever its type.
 */
#include "core_lab/lab_dns_responder.h"

#include "core_lab/dns_wire.h"

#include <QNetworkDatagram>

#include <optional>

namespace corvane::test {

namespace {

using namespace dns;

struct Question {
    QString name;
    quint16 type = 0;
    quint16 dnsClass = 0;
    // Where the question section ends.
    qsizetype end = 0;
};

// The single question of a query; empty for anything malformed.
std::optional<Question> readQuestion(const QByteArray &query)
{
    // Bytes 4 and 5 of a DNS header hold the question count.
    if (query.size() < headerSize || read16(query, 4) != 1)
        return std::nullopt;
    Question question;
    QStringList labels;
    // For probe.lab.test after the 12-byte DNS header, `at` moves from 12 to 18, 22 and 27, where
    // the zero length ends the name. Type and class then take bytes 28 to 31, and `end` is 32.
    qsizetype at = headerSize;
    while (true) {
        if (at >= query.size())
            return std::nullopt;
        const auto length = quint8(query[at]);
        if (length == 0)
            break;
        // Compression pointers never appear in a question we are asked.
        if (length > 63 || at + 1 + length > query.size())
            return std::nullopt;
        labels.append(QString::fromLatin1(query.mid(at + 1, length)));
        at += 1 + length;
    }
    at += 1;
    if (at + 4 > query.size())
        return std::nullopt;
    question.name = labels.join(u'.');
    question.type = read16(query, at);
    question.dnsClass = read16(query, at + 2);
    question.end = at + 4;
    return question;
}

} // namespace

LabDnsResponder::LabDnsResponder(quint16 port, const QHostAddress &answer)
    : m_answer(answer.toIPv4Address())
{
    m_socket.bind(QHostAddress::LocalHost, port);
    connect(&m_socket, &QUdpSocket::readyRead, this, &LabDnsResponder::readQuestions);
}

void LabDnsResponder::readQuestions()
{
    // One signal can stand for several datagrams, so the queue is drained each time.
    while (m_socket.hasPendingDatagrams()) {
        const QNetworkDatagram datagram = m_socket.receiveDatagram();
        answer(datagram.data(), datagram.senderAddress(), quint16(datagram.senderPort()));
    }
}

void LabDnsResponder::answer(const QByteArray &query, const QHostAddress &peer, quint16 peerPort)
{
    const std::optional<Question> question = readQuestion(query);
    if (!question)
        return;
    m_questions.append(question->name);
    // An AAAA question, for instance, gets a reply with no error and no records, which ends the
    // lookup at once.
    const bool answered = question->type == typeA && question->dnsClass == classIn;

    QByteArray reply = query.left(2); // the query's id
    append16(reply, 0x8180); // a response, recursion desired and available, no error
    append16(reply, 1);
    append16(reply, answered ? 1 : 0);
    append32(reply, 0); // no authority or additional records
    // The question is echoed byte for byte, and whatever followed it in the query is dropped, in
    // line with the zero counts just written.
    reply.append(query.mid(headerSize, question->end - headerSize));
    if (answered) {
        // The two top bits mark a compression pointer and the rest is an offset from the start of
        // the message: 0xc00c for the 12-byte header.
        append16(reply, 0xc000 | headerSize); // the name, pointing at the question's
        append16(reply, typeA);
        append16(reply, classIn);
        append32(reply, 60);
        append16(reply, 4);
        append32(reply, m_answer);
    }
    m_socket.writeDatagram(reply, peer, peerPort);
}

} // namespace corvane::test
