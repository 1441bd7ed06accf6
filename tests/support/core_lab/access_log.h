#pragma once

#include <QString>
#include <QStringList>

namespace corvane::test {

// The outbound the core chose for `host`, read from its access log lines
// ("... accepted http://host/path [proxy]", "... accepted tcp:host:80
// [direct]", or Xray's "[socks -> proxy]"); empty when no line names it.
QString accessRoute(const QStringList &lines, const QString &host);

} // namespace corvane::test
