/*
 * Writes the HTTP answer for the setup program straight to the socket, in the state the chosen
 * mode asks for. serveSetupDownload sends the header and hands over to writePieces, which sends
 * the body one piece per timer shot and then closes the connection.
 */
#include "demo_setup_download.h"

#include <QPointer>
#include <QTcpSocket>
#include <QTimer>

namespace corvane {

namespace {

constexpr int kPieces = 40;
constexpr qint64 kPieceSize = 64 * 1024;
constexpr int kPieceGapMs = 100;

void writePieces(QPointer<QTcpSocket> socket, int sent, int last)
{
    if (!socket)
        return;
    if (sent == last) {
        socket->disconnectFromHost();
        return;
    }
    socket->write(QByteArray(kPieceSize, char('a' + sent % 26)));
    // The socket is the timer's context object, so a socket deleted during the gap takes the
    // pending shot with it.
    QTimer::singleShot(kPieceGapMs, socket, [socket, sent, last] { writePieces(socket, sent + 1, last); });
}

} // namespace

std::optional<DemoSetupDownload> setupDownloadFromName(const QString &name)
{
    if (name == QLatin1String("whole"))
        return DemoSetupDownload::whole;
    if (name == QLatin1String("no-length"))
        return DemoSetupDownload::noLength;
    if (name == QLatin1String("cut-short"))
        return DemoSetupDownload::cutShort;
    if (name == QLatin1String("404"))
        return DemoSetupDownload::missing;
    return std::nullopt;
}

void serveSetupDownload(DemoSetupDownload mode, QTcpSocket *socket)
{
    if (mode == DemoSetupDownload::missing) {
        socket->write("HTTP/1.1 404 Not Found\r\nContent-Type: text/plain\r\nContent-Length: 9\r\n"
                      "Connection: close\r\n\r\nNot Found");
        socket->disconnectFromHost();
        return;
    }
    QByteArray head = "HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\nConnection: close\r\n";
    if (mode != DemoSetupDownload::noLength)
        head += "Content-Length: " + QByteArray::number(kPieces * kPieceSize) + "\r\n";
    socket->write(head + "\r\n");
    // Half of the 40 pieces is 20, so a cut-short answer declares 2,621,440 bytes and closes after
    // 1,310,720.
    writePieces(socket, 0, mode == DemoSetupDownload::cutShort ? kPieces / 2 : kPieces);
}

} // namespace corvane
