/*
 * Turns a share link into the addresses to route around the tunnel. The host is read from the
 * link, literals are answered directly, and only names go to the lookup, under a time limit.
 * Failures on the way become an empty list and, for lookups, a log line.
 */
#include "tunnel/server_addresses.h"

#include "common/failure.h"
#include "platform/clock.h"
#include "xray/share_link.h"

#include <QHostAddress>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcTunnel, "corvane.tunnel")

namespace corvane {

namespace {

constexpr Millis lookupLimit = 3s;
constexpr qsizetype mostAddresses = 8;

// An unreadable link gives an empty host, which the caller turns into an empty list.
QString hostOf(const QString &link)
{
    try {
        return ShareLink::parse(link).host();
    } catch (const std::exception &) {
        return {};
    }
}

QStringList firstDistinct(const QStringList &addresses)
{
    QStringList distinct;
    for (const auto &address : addresses) {
        // The limit counts kept addresses, not answers: ten answers with three repeats give seven.
        if (distinct.size() == mostAddresses)
            break;
        if (!address.isEmpty() && !distinct.contains(address))
            distinct << address;
    }
    return distinct;
}

} // namespace

QCoro::Task<QStringList> serverAddressesFor(QString link, Clock &clock)
{
    return serverAddressesFor(std::move(link), clock, systemHostLookup);
}

QCoro::Task<QStringList> serverAddressesFor(QString link, Clock &clock, HostLookup lookup)
{
    const QString host = hostOf(link);
    if (host.isEmpty())
        co_return QStringList();
    // A name that is not an address leaves the protocol unknown, so it passes both checks below
    // and goes to the lookup.
    const QHostAddress literal(host);
    if (literal.protocol() == QAbstractSocket::IPv4Protocol)
        co_return QStringList { literal.toString() };
    if (literal.protocol() == QAbstractSocket::IPv6Protocol)
        co_return QStringList();
    try {
        const auto answer = co_await withTimeout(clock, lookup(host), lookupLimit);
        if (!answer)
            qCInfo(lcTunnel).noquote() << "the server's name did not resolve within" << lookupLimit.count() << "ms";
        co_return answer ? firstDistinct(*answer) : QStringList();
    } catch (...) {
        // Catches everything because the lookup is supplied by the caller and may throw any type.
        qCInfo(lcTunnel).noquote() << "the server's name did not resolve:" << failureText(std::current_exception());
        co_return QStringList();
    }
}

} // namespace corvane
