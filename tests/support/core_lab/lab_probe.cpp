#include "core_lab/lab_probe.h"

#include <QNetworkAccessManager>
#include <QTest>

#include <memory>

namespace corvane::test {

namespace {

constexpr quint16 socksPort = 10808;
constexpr quint16 httpPort = 10809;
// Past the transfer limit, an answer still on its way is given up.
constexpr int graceMs = 1000;

} // namespace

QString ProbeOutcome::describe() const
{
    if (timedOut)
        return QStringLiteral("no answer in time");
    return QStringLiteral("status %1, network error %2").arg(status).arg(int(error));
}

QNetworkProxy httpInbound()
{
    return QNetworkProxy(QNetworkProxy::HttpProxy, QStringLiteral("127.0.0.1"), httpPort);
}

QNetworkProxy socksInbound()
{
    return QNetworkProxy(QNetworkProxy::Socks5Proxy, QStringLiteral("127.0.0.1"), socksPort);
}

QList<ProbeOutcome> probeAll(const QList<Probe> &probes, int limitMs)
{
    // A manager has one proxy for all its requests, so one manager each.
    std::vector<std::unique_ptr<QNetworkAccessManager>> managers;
    QList<QNetworkReply *> replies;
    for (const Probe &probe : probes) {
        auto &manager = managers.emplace_back(std::make_unique<QNetworkAccessManager>());
        manager->setProxy(probe.proxy);
        QNetworkRequest request(probe.url);
        request.setTransferTimeout(limitMs);
        replies.append(manager->get(request));
    }
    // Whatever is still unfinished at the limit is reported as timed out.
    (void)QTest::qWaitFor(
        [&] { return std::all_of(replies.cbegin(), replies.cend(), [](auto *reply) { return reply->isFinished(); }); },
        limitMs + graceMs);

    QList<ProbeOutcome> outcomes;
    for (QNetworkReply *reply : std::as_const(replies)) {
        ProbeOutcome outcome;
        outcome.timedOut = !reply->isFinished();
        if (outcome.timedOut)
            reply->abort();
        outcome.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        outcome.error = reply->error();
        outcomes.append(outcome);
        delete reply;
    }
    return outcomes;
}

} // namespace corvane::test
