/*
 * Keeps the server list and the measurements that servers are ranked by. A list fetched for an
 * active account replaces m_servers and its saved copy, then a background pass is started that
 * refreshes m_pings and m_loads, which candidates() and activeServer() read. A failed real check
 * reaches the ranking as a missing delay in m_pings. The restore methods fill gaps from saved data
 * and leave values already present alone. The coroutines that fetch and measure hold a QPointer to
 * the state and stop after a wait if it is gone.
 */
#include "api/client.h"
#include "common/settings_keys.h"
#include "platform/settings_store.h"
#include "probes/server_prober.h"
#include "servers/server_groups.h"
#include "servers/server_ranking.h"
#include "state/app_state.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>

#include <cmath>
#include <memory>

Q_DECLARE_LOGGING_CATEGORY(lcState)

namespace corvane {

namespace {

constexpr qint64 kPassSpacingMs = 120 * 1000;
constexpr qint64 kLoadSpacingMs = 60 * 1000;
constexpr qint64 kRealCheckSpacingMs = 60 * 1000;

// Waits for a fixed number of concurrent pieces of one pass.
struct PassCounter {
    int left = 0;
    std::coroutine_handle<> waiter;
    void done()
    {
        if (--left == 0) {
            // The handle is cleared before resuming, so it is resumed once. If the last piece ends
            // before anyone waits, there is no handle here and await_ready() sees the zero
            // instead.
            if (auto h = std::exchange(waiter, nullptr))
                h.resume();
        }
    }
};

// Lets one coroutine wait for the counter to reach zero. With the count already at zero it must
// not suspend, because no further done() would come to wake it.
class PassAwaiter {
public:
    explicit PassAwaiter(std::shared_ptr<PassCounter> counter)
        : m_counter(std::move(counter))
    {
    }
    bool await_ready() const noexcept { return m_counter->left == 0; }
    void await_suspend(std::coroutine_handle<> h) { m_counter->waiter = h; }
    void await_resume() const noexcept { }

private:
    std::shared_ptr<PassCounter> m_counter;
};

// Runs one piece and counts it off even when it throws a std::exception; otherwise one failed
// request would leave the pass waiting and m_measuring set.
QCoro::Task<> countWhenDone(QCoro::Task<> piece, std::shared_ptr<PassCounter> counter)
{
    try {
        co_await std::move(piece);
    } catch (const std::exception &e) {
        qCDebug(lcState) << "measurement piece failed:" << e.what();
    }
    counter->done();
}

} // namespace

QList<VpnServer> AppState::mainServers() const
{
    // The namespace prefix is needed: the bare name would find this member, which takes no
    // argument.
    return corvane::mainServers(m_servers);
}

QList<VpnServer> AppState::extraServers() const
{
    return corvane::extraServers(m_servers);
}

QList<VpnServer> AppState::whitelistServers() const
{
    return corvane::whitelistServers(m_servers);
}

bool AppState::hasWhitelistServers() const
{
    return corvane::hasWhitelistServers(m_servers);
}

std::optional<QString> AppState::selectedServerUrl() const
{
    return selectedServerUrlFrom(m_servers, m_prefs.string(keys::selectedServer));
}

bool AppState::autoServer() const
{
    // Whitelist mode counts as automatic even while a chosen server is saved.
    return whitelistMode() || !selectedServerUrl();
}

std::optional<VpnServer> AppState::activeServer() const
{
    // While connected, the server in use wins over the ranking, which may have moved on since the
    // connection was made.
    if (m_status == VpnStatus::connected && m_connectedServer)
        return m_connectedServer;
    const auto order = candidates();
    if (order.isEmpty())
        return std::nullopt;
    return order.first();
}

bool AppState::canMeasurePings() const
{
    // A delay measured through the tunnel says nothing about the server.
    return !(m_engine->tunActive() && m_status != VpnStatus::disconnected);
}

bool AppState::realFailed(const VpnServer &server) const
{
    const auto check = m_realChecks.constFind(server.link);
    return check != m_realChecks.cend() && !check->ok;
}

QList<VpnServer> AppState::rank(const QList<VpnServer> &list) const
{
    return rankServers(list, m_pings, m_loads);
}

QList<VpnServer> AppState::candidates() const
{
    return connectionCandidates(m_servers, m_pings, m_loads, selectedServerUrl(), whitelistMode());
}

QList<VpnServer> AppState::parse(const QStringList &links) const
{
    QList<VpnServer> parsed;
    for (const QString &link : links) {
        // Links that do not parse are dropped and the rest keep their order, so the result can be
        // shorter than the input.
        if (auto server = VpnServer::tryParse(link))
            parsed.append(std::move(*server));
    }
    return parsed;
}

void AppState::restoreServers()
{
    if (!m_servers.isEmpty())
        return;
    if (const auto cached = m_prefs.stringList(keys::serversCache))
        m_servers = parse(*cached);
}

void AppState::restorePings()
{
    const auto cached = m_prefs.string(keys::pingsCache);
    if (!cached)
        return;
    const QJsonDocument document = QJsonDocument::fromJson(cached->toUtf8());
    if (!document.isObject())
        return;
    const QJsonObject object = document.object();
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (m_pings.contains(it.key()))
            continue;
        if (it.value().isNull())
            m_pings.insert(it.key(), std::nullopt);
        else if (it.value().isDouble() && std::isfinite(it.value().toDouble()))
            m_pings.insert(it.key(), int(std::lround(it.value().toDouble())));
    }
}

void AppState::replaceServers(QList<VpnServer> parsed, const QStringList &links)
{
    m_servers = std::move(parsed);
    // The raw links are saved, including those that did not parse; restoreServers() parses them
    // again.
    m_prefs.setStringList(keys::serversCache, links);
}

// Needs m_account to be set, which both callers check. False means that nothing was replaced,
// because no link parsed or the state is gone, and callers must then return without touching
// members. Request failures arrive as exceptions.
QCoro::Task<bool> AppState::fetchServers()
{
    QPointer<AppState> self(this);
    const QStringList links = co_await m_api.fetchConfigs(m_account->subscriptionUrl);
    if (!self)
        co_return false;
    auto parsed = parse(links);
    if (parsed.isEmpty())
        co_return false;
    replaceServers(std::move(parsed), links);
    co_return true;
}

QCoro::Task<> AppState::loadServers()
{
    if (!m_account || !m_account->isActive(m_clock.wallNow()))
        co_return;
    try {
        const bool replaced = co_await fetchServers();
        if (!replaced)
            co_return;
    } catch (const std::exception &e) {
        qCDebug(lcState) << "server list kept as it was:" << e.what();
        co_return;
    }
    notify();
    startBackground(measurePings(), "delay measurement");
}

// With an inactive account only the account is refreshed, and the result tells whether it became
// active. Otherwise the result tells whether a new server list was taken.
QCoro::Task<bool> AppState::refreshSubscription()
{
    if (!m_account || !m_account->isActive(m_clock.wallNow())) {
        co_await refreshAccount();
        co_return m_account && m_account->isActive(m_clock.wallNow());
    }
    try {
        const bool replaced = co_await fetchServers();
        if (!replaced)
            co_return false;
    } catch (const std::exception &e) {
        qCDebug(lcState) << "subscription refresh failed:" << e.what();
        co_return false;
    }
    // Forgetting the verdicts makes the next measurement of each answering server run a real
    // check, even within the 60 seconds.
    m_realChecks.clear();
    notify();
    startBackground(measurePings(), "delay measurement");
    co_return true;
}

QCoro::Task<> AppState::selectServer(std::optional<QString> link)
{
    if (link)
        m_prefs.setString(keys::selectedServer, *link);
    else
        m_prefs.remove(keys::selectedServer);
    notify();
    // Choosing the server already in use needs no reconnect. Without a link this is false, so
    // switching to automatic while connected does reconnect.
    const bool sameAsConnected = link && m_connectedServer && m_connectedServer->link == *link;
    if (m_status == VpnStatus::connected && !sameAsConnected)
        co_await reconnectIfActive();
}

QCoro::Task<> AppState::measurePings(bool force, bool quiet)
{
    if (m_measuring || m_servers.isEmpty() || !canMeasurePings())
        co_return;
    const qint64 now = m_clock.now();
    // Force skips only this spacing; a running pass, an empty list or an active tunnel still stops
    // the call above.
    if (!force && m_pingsAt && now - *m_pingsAt < kPassSpacingMs)
        co_return;
    // Stamped at the start, so the 120 seconds count from one pass's start to the next, forced
    // passes included.
    m_pingsAt = now;
    m_measuring = true;
    if (!quiet)
        notify();

    QPointer<AppState> self(this);
    const bool loadsDue = !m_loadsAt || now - *m_loadsAt >= kLoadSpacingMs;
    // A copy, because the list can be replaced while the pass waits, and the count below must
    // match the pieces started.
    const QList<VpnServer> pass = m_servers;
    auto counter = std::make_shared<PassCounter>();
    // The full count is set before any piece starts: tasks run at once and may finish immediately,
    // so counting up piece by piece could reach zero early. Three servers with loads due give 4.
    counter->left = int(pass.size()) + (loadsDue ? 1 : 0);
    if (loadsDue)
        countWhenDone(fetchLoads(), counter);
    for (const VpnServer &server : pass)
        countWhenDone(measureOne(server, quiet), counter);
    PassAwaiter allDone(counter);
    co_await allDone;
    if (!self)
        co_return;

    m_measuring = false;
    // Results of a pass that ended behind a freshly raised tunnel are not
    // trustworthy enough to keep for the next start.
    if (canMeasurePings()) {
        // A failed delay is stored as null, which keeps it apart from a server that was never
        // measured.
        QJsonObject cache;
        for (auto it = m_pings.cbegin(); it != m_pings.cend(); ++it)
            cache.insert(it.key(), it.value() ? QJsonValue(*it.value()) : QJsonValue(QJsonValue::Null));
        m_prefs.setString(keys::pingsCache, QString::fromUtf8(QJsonDocument(cache).toJson(QJsonDocument::Compact)));
    }
    notify();
}

QCoro::Task<> AppState::fetchLoads()
{
    QPointer<AppState> self(this);
    QHash<QString, double> answer;
    try {
        answer = co_await m_api.fetchServerLoads();
    } catch (const std::exception &e) {
        qCDebug(lcState) << "server loads kept as they were:" << e.what();
        co_return;
    }
    if (!self)
        co_return;
    // Stamped only after a successful answer, so a failed request is tried again by the next pass.
    // An empty answer counts as success but keeps the old loads.
    m_loadsAt = m_clock.now();
    if (!answer.isEmpty())
        m_loads = std::move(answer);
}

QCoro::Task<> AppState::measureOne(VpnServer server, bool quiet)
{
    QPointer<AppState> self(this);
    const std::optional<int> delay = co_await measure(server);
    // Checked again after the wait, since the tunnel may have come up meanwhile and the delay
    // would then be measured through it.
    if (!self || !canMeasurePings())
        co_return;
    const auto known = m_pings.constFind(server.link);
    // A first result counts as a change even when it is a failure. A quiet pass stores and
    // announces only changes, a normal one every result.
    const bool changed = known == m_pings.cend() || *known != delay;
    if (changed || !quiet) {
        m_pings.insert(server.link, delay);
        notify();
    }
}

// Gives the ping delay only if the server has not failed its real check. A ping of 40 ms with a
// failed check gives no delay, the same as no answer.
QCoro::Task<std::optional<int>> AppState::measure(VpnServer server)
{
    QPointer<AppState> self(this);
    const std::optional<int> delay = co_await m_prober.ping(server);
    if (!self)
        co_return std::nullopt;
    if (!delay) {
        // Dropping the old verdict means that a server which answers again is really checked at
        // once.
        m_realChecks.remove(server.link);
        co_return std::nullopt;
    }
    const auto last = m_realChecks.constFind(server.link);
    // A verdict is reused for 60 seconds, so passes closer together than that repeat only the
    // ping.
    if (last == m_realChecks.cend() || m_clock.now() - last->at >= kRealCheckSpacingMs) {
        const std::optional<bool> ok = co_await m_prober.realCheck(server);
        if (!self)
            co_return std::nullopt;
        // A check without a verdict leaves the earlier one standing, however old, and a failed one
        // still counts below.
        if (ok)
            m_realChecks.insert(server.link, RealCheck { m_clock.now(), *ok });
    }
    if (realFailed(server))
        co_return std::nullopt;
    co_return delay;
}

} // namespace corvane
