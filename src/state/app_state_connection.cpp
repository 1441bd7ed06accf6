/*
 * Brings the tunnel up and down and keeps the displayed status in step with the engine. A start
 * passes through permission, account and server checks, then one connect, then a wait for the
 * tunnel interface; a stop shows disconnected first and tears down afterwards. Starts and stops
 * each take a new number from m_attempt, and a coroutine that resumes with an older number leaves
 * the state to the newer one. Connects and disconnects here take turns on m_serial, so they do not
 * overlap. Since the state may be destroyed during a wait, a QPointer is tested after resuming,
 * before members are touched.
 */
#include "api/api_exception.h"
#include "api/client.h"
#include "common/completion.h"
#include "common/detached.h"
#include "common/failure.h"
#include "common/settings_keys.h"
#include "platform/settings_store.h"
#include "state/app_state.h"

#include <QPointer>

Q_DECLARE_LOGGING_CATEGORY(lcState)

namespace corvane {

namespace {

// Serves both as the pause before a reported drop is believed and as the pause before each check
// that a stopped tunnel is gone.
constexpr auto kDropRecheckDelay = 1200ms;
constexpr auto kRefreshStatusLimit = 3s;
constexpr auto kStateSyncPeriod = 3s;
constexpr auto kQuietDisconnectLimit = 6s;
constexpr auto kPermissionLimit = 120s;
constexpr auto kAccountCheckLimit = 8s;
constexpr auto kConnectLimit = 25s;
constexpr qint64 kTunUpLimitMs = 15000;
constexpr auto kTunPollPeriod = 100ms;
constexpr int kTunnelGonePasses = 4;

const QString kPermissionRefused = QStringLiteral("Нужно разрешить VPN-подключение — нажмите ещё раз");
const QString kNoConnection = QStringLiteral("Нет связи с сервером — проверьте интернет");
const QString kAccountCheckFailed = QStringLiteral("Не удалось проверить подписку — попробуйте ещё раз");
const QString kSessionExpired = QStringLiteral("Сессия истекла — войдите заново");
const QString kNotActive = QStringLiteral("Подписка не активна — продлите её, чтобы подключиться");
const QString kNoConfiguration = QStringLiteral("Сервер не вернул конфигурацию");
const QString kNoServers = QStringLiteral("Нет доступных серверов");
const QString kConnectFailed = QStringLiteral("Не удалось подключиться — нажмите ещё раз");

void log(const QString &text)
{
    qCDebug(lcState).noquote() << "VPN: " + text;
}

} // namespace

void AppState::toggleVpn()
{
    // Connecting counts as on, so a second press during an attempt cancels it instead of starting
    // another.
    if (m_status == VpnStatus::connected || m_status == VpnStatus::connecting)
        startBackground(stopVpn(), "stop");
    else
        startBackground(startVpn(), "connection attempt");
}

QCoro::Task<> AppState::reconnectIfActive()
{
    // An attempt still in progress is restarted too, since startVpn takes a new number and the old
    // attempt gives up at its next check.
    if (m_status != VpnStatus::disconnected && m_status != VpnStatus::error)
        co_await startVpn();
}

void AppState::stage(int attempt, const QString &text)
{
    // A superseded attempt may still be unwinding; its text must not overwrite that of the newer
    // one.
    if (attempt != m_attempt)
        return;
    m_stageText = text;
    notify();
}

// Failures are only logged and the wait ends after six seconds, so a stuck or failing teardown
// cannot hold up the work queued behind it.
QCoro::Task<> AppState::quietDisconnect()
{
    try {
        co_await withTimeout(m_clock, m_engine->disconnect(), kQuietDisconnectLimit);
    } catch (const std::exception &e) {
        qCDebug(lcState) << "quiet disconnect failed:" << e.what();
    }
}

// The condition is evaluated when the queued turn begins, not when it is queued, so a decision
// made stale by the wait is dropped. It is taken by value because the coroutine must own it for as
// long as it runs.
QCoro::Task<> AppState::quietDisconnectIf(std::function<bool()> stillWanted)
{
    if (stillWanted())
        co_await quietDisconnect();
}

QCoro::Task<> AppState::startVpn()
{
    // Taking the number before the first wait makes any earlier attempt stale at once. For
    // example, if attempt 4 is waiting for permission and this one becomes 5, attempt 4 resumes,
    // sees 4 != 5 and returns.
    const int attempt = ++m_attempt;
    QPointer<AppState> self(this);
    m_userStopped = false;
    m_lastError.reset();
    stopStateSync();
    m_connectedServer.reset();
    m_stageText.reset();
    m_status = VpnStatus::connecting;
    notify();

    bool up = false;
    std::exception_ptr failure;
    try {
        // The engine is asked rather than m_status, which has just been set to connecting. An
        // existing tunnel is taken down before the new attempt prepares.
        if (m_engine->status() == VpnStatus::connected) {
            co_await m_serial.run<void>([this] { return quietDisconnect(); });
            if (!self || attempt != m_attempt)
                co_return;
        }
        co_await prepare(attempt);
        if (!self || attempt != m_attempt)
            co_return;
        up = co_await connectOnce(attempt);
    } catch (...) {
        // The exception is kept for later because C++ does not allow co_await inside a catch
        // handler, and the cleanup below has to wait.
        failure = std::current_exception();
    }
    if (!self || attempt != m_attempt)
        co_return;
    if (failure) {
        // The failure is shown before the teardown, so the user does not wait for a disconnect
        // that may take seconds.
        showAttemptFailure(failureText(failure));
        co_await m_serial.run<void>([this] { return quietDisconnect(); });
        co_return;
    }
    if (!up)
        co_return;
    // The attempt check above guarantees that m_triedServer still belongs to this attempt.
    m_connectedServer = m_triedServer;
    m_stageText.reset();
    // Connected, yet with something the user must do: a desktop whose
    // proxy is not ours to set, a tunnel that fell back to the proxy.
    m_lastError = m_engine->lastError();
    m_status = VpnStatus::connected;
    notify();
    startStateSync();
    log(QStringLiteral("защищено: туннель поднят"));
}

void AppState::showAttemptFailure(const QString &text)
{
    // Leaves the same state as a stop, except that m_lastError carries the reason.
    m_lastError = text;
    m_status = VpnStatus::disconnected;
    m_connectedServer.reset();
    m_stageText.reset();
    m_userStopped = true;
    notify();
}

QCoro::Task<> AppState::prepare(int attempt)
{
    QPointer<AppState> self(this);
    // No answer within the limit gives an empty result, which is treated below as a refusal.
    const auto allowed = co_await withTimeout(m_clock, m_engine->requestPermission(), kPermissionLimit);
    if (!self || attempt != m_attempt)
        co_return;
    if (!allowed.value_or(false))
        throw Failure(kPermissionRefused);

    // The network is asked only when the known account is missing or inactive. A subscription
    // renewed since the last fetch is therefore noticed here, while an active one connects without
    // the extra request.
    std::optional<Account> account = m_account ? m_account : m_api.cachedMe();
    if (!account || !account->isActive(m_clock.wallNow())) {
        bool signedOut = false;
        std::optional<Account> fetched;
        try {
            fetched = co_await withTimeout(m_clock, m_api.me(), kAccountCheckLimit);
        } catch (const ApiException &e) {
            // Only 401 means the session is over. Other API errors ask for a retry and keep the
            // account, while timeouts and other exceptions are reported as no connection.
            if (e.statusCode() != 401)
                throw Failure(kAccountCheckFailed);
            signedOut = true;
        } catch (const std::exception &) {
            throw Failure(kNoConnection);
        }
        if (!signedOut && !fetched)
            throw Failure(kNoConnection);
        if (!self)
            co_return;
        // Handled before the attempt check, so an expired session is cleared even if a newer
        // attempt has taken over. The flag exists because logout must be awaited outside the catch
        // handler.
        if (signedOut) {
            co_await m_api.logout();
            if (self)
                m_account.reset();
            throw Failure(kSessionExpired);
        }
        account = std::move(fetched);
        // Stored before the attempt check: the fresh account is useful to whichever attempt is
        // current.
        m_account = account;
        if (attempt != m_attempt)
            co_return;
        if (!account->isActive(m_clock.wallNow()))
            throw Failure(kNotActive);
    }

    restoreServers();
    // With servers already at hand the attempt goes on at once and the list is refreshed
    // alongside. Only an empty list makes it wait for the download below.
    if (!m_servers.isEmpty()) {
        startBackground(loadServers(), "server list refresh");
        co_return;
    }
    const QStringList links = co_await m_api.fetchConfigs(account->subscriptionUrl);
    if (!self || attempt != m_attempt)
        co_return;
    auto parsed = parse(links);
    if (parsed.isEmpty())
        throw Failure(kNoConfiguration);
    replaceServers(std::move(parsed), links);
}

QCoro::Task<bool> AppState::connectOnce(int attempt)
{
    // One attempt tries one server, the first candidate; a failure is not followed by the next in
    // the list.
    const auto order = candidates();
    if (order.isEmpty())
        throw Failure(kNoServers);
    // Kept in a member rather than handed back through co_await: GCC 12
    // releases a returned server record once too often.
    m_triedServer = order.first();
    QPointer<AppState> self(this);
    const bool up = co_await m_serial.run<bool>([this, attempt] { return tryServer(attempt); });
    if (!self || attempt != m_attempt)
        co_return false;
    if (up)
        co_return true;
    // The attempt is compared again inside the queued turn, because a newer start or stop may
    // arrive while this cleanup waits.
    co_await m_serial.run<void>(
        [this, attempt] { return quietDisconnectIf([this, attempt] { return attempt == m_attempt; }); });
    throw Failure(kConnectFailed);
}

QCoro::Task<bool> AppState::tryServer(int attempt)
{
    // The turn may come long after it was queued, so a stopped attempt ends here without touching
    // the engine.
    if (attempt != m_attempt || !m_triedServer)
        co_return false;
    const QString link = m_triedServer->link;
    const QString name = m_triedServer->displayName();
    stage(attempt, QStringLiteral("Поднимаем туннель: ") + name);
    log(QStringLiteral("подключаюсь к %1 (попытка %2)").arg(name).arg(attempt));
    // Must be read before connecting: waitTunUp recognises the new tunnel by an id that differs
    // from this one.
    const int before = m_engine->tunId();

    QPointer<AppState> self(this);
    // Records the end of the engine's connect separately from the timed wait, so it can still be
    // awaited after the limit has passed.
    const auto connectEnded = std::make_shared<Completion>();
    bool completed = false;
    try {
        completed = co_await withTimeout(m_clock,
            Completion::finishAfter(connectEnded, m_engine->connect(link, bypassRu(), directAppsForRoute())),
            kConnectLimit);
    } catch (const std::exception &e) {
        // An attempt that was stopped meanwhile leaves the state alone.
        // The screen shows the engine's sentence while the failed try is
        // cleaned up; the attempt's own failure replaces it after that.
        if (self && attempt == m_attempt) {
            m_lastError = failureText(e);
            notify();
        }
        co_return false;
    }
    if (!self)
        co_return false;
    if (!completed) {
        // The limit does not stop the engine: a connect left running could
        // still bring the tunnel up behind a screen that shows the attempt
        // failed. It is told to give up and waited for, so the teardown
        // queued behind this try finds it over.
        m_engine->abandonConnect();
        co_await Completion::wait(connectEnded);
        // connectOnce queues no cleanup for a superseded attempt, so it is done here. It is called
        // directly because this code already holds a turn on m_serial; awaiting another turn would
        // wait for itself.
        if (self && attempt != m_attempt)
            co_await quietDisconnect();
        co_return false;
    }
    if (attempt != m_attempt) {
        co_await quietDisconnect();
        co_return false;
    }
    const bool up = co_await waitTunUp(attempt, before);
    co_return up;
}

// Polls the engine's tunnel id until it shows a new tunnel or 15 seconds pass. With before = 7,
// ids 0 and 7 keep it waiting and 8 succeeds; -1 succeeds whatever before was.
QCoro::Task<bool> AppState::waitTunUp(int attempt, int before)
{
    QPointer<AppState> self(this);
    const qint64 started = m_clock.now();
    while (m_clock.now() - started < kTunUpLimitMs) {
        if (attempt != m_attempt)
            co_return false;
        const int id = m_engine->tunId();
        if (id == -1)
            co_return true;
        if (id != 0 && id != before) {
            log(QStringLiteral("туннель поднят за %1 мс").arg(m_clock.now() - started));
            co_return true;
        }
        co_await m_clock.sleep(kTunPollPeriod);
        if (!self)
            co_return false;
    }
    log(QStringLiteral("туннель не поднялся за %1 мс").arg(m_clock.now() - started));
    co_return false;
}

QCoro::Task<> AppState::stopVpn()
{
    QPointer<AppState> self(this);
    // The returned number ties the background check to this stop, so a later start ends the check.
    const int attempt = co_await endConnection();
    if (self)
        startBackground(ensureTunnelGone(attempt), "tunnel check after stop");
}

QCoro::Task<int> AppState::endConnection()
{
    const int attempt = ++m_attempt;
    m_userStopped = true;
    stopStateSync();
    m_lastError.reset();
    m_connectedServer.reset();
    m_stageText.reset();
    m_status = VpnStatus::disconnected;
    notify();

    // Called outside the chain on purpose: a running connect holds its turn, and a queued request
    // would reach the engine only after that connect had ended.
    m_engine->abandonConnect();
    co_await m_serial.run<void>([this] { return quietDisconnect(); });
    co_return attempt;
}

QCoro::Task<> AppState::ensureTunnelGone(int attempt)
{
    QPointer<AppState> self(this);
    // A new start changes the number and clears m_userStopped, so these passes cannot take down a
    // tunnel the user has asked for again.
    const auto stillStopping = [this, attempt] { return attempt == m_attempt && m_userStopped; };
    for (int pass = 1; pass <= kTunnelGonePasses; ++pass) {
        co_await m_clock.sleep(kDropRecheckDelay);
        if (!self || !stillStopping())
            co_return;
        // The result is not examined; if the refresh times out, the engine's last known status
        // decides.
        co_await withTimeout(m_clock, m_engine->refreshStatus(), kRefreshStatusLimit);
        if (!self || !stillStopping() || m_engine->status() != VpnStatus::connected)
            co_return;
        log(QStringLiteral("туннель не погас (попытка %1) — гашу ещё раз").arg(pass));
        co_await m_serial.run<void>([this, stillStopping] { return quietDisconnectIf(stillStopping); });
        if (!self)
            co_return;
    }
    log(QStringLiteral("туннель не гаснет — остаётся висеть"));
}

void AppState::onEngineStatus(VpnStatus reported)
{
    if (reported == VpnStatus::error) {
        if (const auto message = m_engine->lastError())
            m_lastError = *message;
    }
    // While serial engine work runs, that work decides what its status
    // changes mean; its own disconnects are no drops.
    if (m_serial.busy() == 0) {
        const bool lost = reported == VpnStatus::disconnected || reported == VpnStatus::error;
        if (lost && m_status == VpnStatus::connected) {
            if (m_userStopped) {
                stopStateSync();
                m_connectedServer.reset();
                m_status = VpnStatus::disconnected;
            } else {
                // A single report is not trusted, so the screen stays connected until the recheck
                // confirms the loss.
                startBackground(checkReallyDropped(), "drop check");
            }
        } else if (reported == VpnStatus::connected && m_status == VpnStatus::disconnected && m_userStopped
            && m_attempt == 0) {
            // A tunnel left up by an earlier run: show it rather than hide it.
            m_userStopped = false;
            // Possible only while m_attempt is 0, before any start or stop, so a late connected
            // report after a stop is not adopted. m_connectedServer stays empty, as nothing here
            // tells which server the tunnel uses.
            m_status = VpnStatus::connected;
            startStateSync();
        }
    }
    notify();
}

QCoro::Task<> AppState::checkReallyDropped()
{
    // Repeated reports of one loss share a single check. The flag has to be cleared on each way
    // out while the state lives, or later drops would go unchecked.
    if (m_checkingDrop)
        co_return;
    m_checkingDrop = true;
    const int attempt = m_attempt;
    QPointer<AppState> self(this);
    try {
        co_await m_clock.sleep(kDropRecheckDelay);
        if (!self)
            co_return;
        // A stop or a new start meanwhile owns the status now.
        if (attempt != m_attempt || m_userStopped || m_status != VpnStatus::connected) {
            m_checkingDrop = false;
            co_return;
        }
        co_await withTimeout(m_clock, m_engine->refreshStatus(), kRefreshStatusLimit);
        if (!self)
            co_return;
        // The engine reporting connected again means the loss was momentary, and the screen never
        // showed it.
        if (attempt != m_attempt || m_userStopped || m_engine->status() == VpnStatus::connected) {
            m_checkingDrop = false;
            co_return;
        }
    } catch (...) {
        if (self)
            m_checkingDrop = false;
        throw;
    }
    log(QStringLiteral("туннель пропал — показываю «Не подключено»"));
    stopStateSync();
    m_connectedServer.reset();
    m_stageText.reset();
    m_status = VpnStatus::disconnected;
    // For a tunnel adopted while m_attempt was 0, this also lets a later connected report be
    // adopted again.
    m_userStopped = true;
    notify();
    m_checkingDrop = false;
}

void AppState::startStateSync()
{
    m_syncTimer.start(kStateSyncPeriod, [this] {
        // Ticks are skipped while serial work runs, since that work judges the engine's status
        // itself.
        if (m_serial.busy() == 0)
            startBackground(m_engine->refreshStatus(), "engine status refresh");
    });
}

void AppState::stopStateSync()
{
    m_syncTimer.stop();
}

} // namespace corvane
