/*
 * Finds the outbound of a host by scanning access log lines in order; the first line whose target
 * is that host decides.
 */
#include "core_lab/access_log.h"

#include <QRegularExpression>

namespace corvane::test {

namespace {

// "http://host:port/path", "tcp:host:port", "udp:[::1]:53" -> the host.
QString hostOf(QString target)
{
    for (const auto prefix : { u"http://", u"https://", u"tcp:", u"udp:" }) {
        if (target.startsWith(prefix)) {
            target.remove(0, qsizetype(std::char_traits<char16_t>::length(prefix)));
            break;
        }
    }
    // An IPv6 host has colons of its own, so the brackets delimit it: "[::1]:53" gives "::1".
    if (target.startsWith(u'['))
        return target.mid(1, target.indexOf(u']') - 1);
    // With neither a port nor a path the index is -1, and left() then returns the whole string.
    return target.left(target.indexOf(QRegularExpression(QStringLiteral("[:/]"))));
}

} // namespace

QString accessRoute(const QStringList &lines, const QString &host)
{
    static const QRegularExpression accepted(QStringLiteral(R"(\baccepted (\S+) \[([^\]]+)\])"));
    for (const QString &line : lines) {
        const QRegularExpressionMatch match = accepted.match(line);
        if (!match.hasMatch() || hostOf(match.captured(1)).compare(host, Qt::CaseInsensitive) != 0)
            continue;
        const QString route = match.captured(2);
        // "socks -> proxy" gives "proxy" once trimmed; a route without an arrow is already the
        // outbound.
        const qsizetype arrow = route.lastIndexOf(QStringLiteral("->"));
        return (arrow < 0 ? route : route.mid(arrow + 2)).trimmed();
    }
    return {};
}

} // namespace corvane::test
