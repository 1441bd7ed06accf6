#pragma once

#include <QString>

#include <optional>

class QTcpSocket;

namespace corvane {

// How the web site serves the setup program ("/download/Corvane-setup.exe"),
// so that every state of the client's update card can be seen.
enum class DemoSetupDownload {
    whole, // with its Content-Length
    noLength, // without one: the body ends when the connection closes
    cutShort, // declares the whole size and closes half-way
    missing, // 404
};

std::optional<DemoSetupDownload> setupDownloadFromName(const QString &name);

// Writes the answer on `socket` a piece at a time, a few seconds in all, so
// a person sees the bar move; the connection closes at the end.
void serveSetupDownload(DemoSetupDownload mode, QTcpSocket *socket);

} // namespace corvane
