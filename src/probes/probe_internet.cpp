/*
 * Finds out whether the internet is reachable by sending several HTTP requests at once and taking
 * the first good answer. probeInternet() launches one request per target on a ProbeRace, arms a
 * timer and suspends until the race emits decided(). Replies and the timer all end in decide(),
 * which keeps the first verdict and cancels the rest.
 */
#include "probes/probe_internet.h"

#include "vpn/vpn_log.h"

#include <QCoro/QCoroSignal>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QPointer>
#include <QRegularExpression>

namespace corvane {

namespace {

// Takes "host:port" and refuses a bare IPv6 address, since the host part may not contain a colon.
// Text that does not match leaves the port at 0, so one range check covers it as well as
// "localhost:70000".
std::optional<QNetworkProxy> proxyFrom(const QString &text)
{
    static const QRegularExpression pattern(QStringLiteral("^([^:\\s]+):([0-9]{1,5})$"));
    const auto match = pattern.match(text);
    const int port = match.hasMatch() ? match.captured(2).toInt() : 0;
    if (port < 1 || port > 65535)
        return std::nullopt;
    return QNetworkProxy(QNetworkProxy::HttpProxy, match.captured(1), quint16(port));
}

QUrl targetUrl(const ProbeTarget &target, bool viaProxy)
{
    QUrl url;
    url.setScheme(QStringLiteral("http"));
    // A proxy must resolve the name itself; asking it for an address would
    // bypass the very DNS path being proved.
    url.setHost(viaProxy ? target.hostName : target.address);
    if (target.port != 80)
        url.setPort(target.port);
    url.setPath(target.path);
    return url;
}

// The probes of one call: each has a client of its own, so closing a client
// cancels exactly its probe. Decided once, by the first success, by the last
// failure or by the overall timer.
class ProbeRace : public QObject {
    Q_OBJECT
public:
    explicit ProbeRace(int probes)
        : m_pending(probes)
    {
    }

    void launch(const ProbeTarget &target, const std::optional<QNetworkProxy> &proxy)
    {
        auto *client = new QNetworkAccessManager(this);
        // An explicit NoProxy is needed for a direct probe, as a client without a setting would
        // use the application's proxy.
        client->setProxy(proxy ? *proxy : QNetworkProxy(QNetworkProxy::NoProxy));
        QNetworkRequest request(targetUrl(target, proxy.has_value()));
        // A direct request has only an address in its URL, so the server learns the site name from
        // this header.
        request.setRawHeader("Host", target.hostName.toUtf8());
        request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
        request.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
        auto *reply = client->get(request);
        m_clients << client;
        QObject::connect(reply, &QNetworkReply::finished, this, [this, reply] { finished(reply); });
    }

    void decide(bool result)
    {
        // A timer or reply that comes after the verdict is ignored, so decided() is emitted once
        // at most.
        if (m_decided)
            return;
        m_decided = true;
        m_result = result;
        // Closing the clients forcibly cancels the probes still running.
        for (const auto &client : std::as_const(m_clients)) {
            if (!client)
                continue;
            for (auto *reply : client->findChildren<QNetworkReply *>()) {
                // abort() emits finished(), so without disconnecting first each cancelled probe
                // would re-enter the slot and be counted as a failure.
                QObject::disconnect(reply, nullptr, this, nullptr);
                reply->abort();
            }
            client->deleteLater();
        }
        Q_EMIT decided();
    }

    bool isDecided() const { return m_decided; }
    bool result() const { return m_result; }

Q_SIGNALS:
    void decided();

private:
    void finished(QNetworkReply *reply)
    {
        reply->readAll();
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        // Without an HTTP response the status attribute converts to 0, which is no success either.
        const bool ok = reply->error() == QNetworkReply::NoError && (status == 204 || status == 200);
        reply->deleteLater();
        if (ok)
            decide(true);
        else if (--m_pending == 0)
            decide(false);
    }

    QList<QPointer<QNetworkAccessManager>> m_clients;
    // Counts down on failures alone: with three probes, the third failure brings it to 0 and
    // settles the race as false.
    int m_pending;
    bool m_decided = false;
    bool m_result = false;
};

} // namespace

// Without a proxy the probes go out directly; a proxy text that cannot be parsed answers false
// before anything is sent.
QCoro::Task<bool> probeInternet(Clock &clock, QList<ProbeTarget> targets, std::optional<QString> proxy, Millis timeout)
{
    try {
        std::optional<QNetworkProxy> proxyRule;
        if (proxy) {
            proxyRule = proxyFrom(*proxy);
            if (!proxyRule) {
                qCWarning(lcVpn).noquote() << "probe: unusable proxy" << *proxy;
                co_return false;
            }
        }
        // With no probes, no reply could ever settle the race and the caller would wait for the
        // whole timeout.
        if (targets.isEmpty())
            co_return false;
        // Deletion is deferred because the coroutine may resume inside decided(), while the race
        // is still running its own decide().
        std::unique_ptr<ProbeRace, void (*)(ProbeRace *)> race(
            new ProbeRace(int(targets.size())), [](ProbeRace *r) { r->deleteLater(); });
        for (const auto &target : std::as_const(targets))
            race->launch(target, proxyRule);
        clock.singleShot(timeout, race.get(), [r = race.get()] { r->decide(false); });
        // Awaiting a signal that has already been emitted would never resume.
        if (!race->isDecided())
            co_await qCoro(race.get(), &ProbeRace::decided);
        co_return race->result();
    } catch (const std::exception &failure) {
        qCWarning(lcVpn).noquote() << "probe failed:" << failure.what();
        co_return false;
    }
}

} // namespace corvane

#include "probe_internet.moc"
