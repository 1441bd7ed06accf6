#pragma once

#include <QByteArray>
#include <QString>

namespace corvane::demo {

// The demo seed with its subscription's first and last servers (plain
// VLESS in the seed's own names) moved onto the lab's server at `link`'s
// address, so they really connect; the REALITY and hysteria2 entries stay
// as they are and fail in the stand-in core with its own message. Empty
// with `error` set when the seed cannot be read.
QByteArray seedWithLabServers(const QByteArray &seed, const QString &link, QString *error);

} // namespace corvane::demo
