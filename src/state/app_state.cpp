/*
 * Holds the application's account, server and settings state and drives the API client and the VPN
 * engine. Settings are read from the store whenever asked for, while the account, update and
 * announcement answers are kept in members. Network work runs in coroutines, which startBackground
 * counts and detaches so that callers on the screens need not wait. Such a coroutine can still be
 * suspended when this object is destroyed, which is why a QPointer is tested after awaits before
 * members are used again.
 */
#include "state/app_state.h"

#include "api/api_exception.h"
#include "api/client.h"
#include "api/endpoints.h"
#include "common/detached.h"
#include "common/settings_keys.h"
#include "platform/app_lifecycle.h"
#include "platform/desktop.h"
#include "platform/settings_store.h"
#include "platform/system_info.h"

#include <QPointer>
#include <QScopeGuard>

Q_LOGGING_CATEGORY(lcState, "corvane.state")

namespace corvane {

namespace {

constexpr auto kUpdateInterval = std::chrono::hours(3);
// Update checks closer together than 15 minutes are dropped. The timer's three hours are well
// above that, so its own ticks do not cancel each other.
constexpr qint64 kUpdateCheckSpacingMs = 15 * 60 * 1000;

} // namespace

AppState::AppState(AppStateContext context, QObject *parent)
    : QObject(parent)
    , m_api(context.api)
    , m_prefs(context.prefs)
    , m_clock(context.clock)
    , m_system(context.system)
    , m_desktop(context.desktop)
    , m_discovery(context.discovery)
    , m_service(context.service)
    , m_prober(context.prober)
    , m_engine(context.createEngine())
    , m_exitListener(context.lifecycle)
    , m_updTimer(context.clock)
    , m_serial(context.clock)
    , m_syncTimer(context.clock)
{
    // Lets the screens show the last known account before any request has been answered.
    if (isAuthorized())
        m_account = m_api.cachedMe();
    restoreServers();
    restorePings();

    // Connected before the engine is given work, so a status change caused by the calls below is
    // not missed.
    m_statusSub = connect(&m_engine->statusStream(), &VpnStatusStream::changed, this, &AppState::onEngineStatus);

    // None of these three is awaited here, so the constructor returns without knowing how they
    // end.
    startBackground(m_engine->cleanupAtLaunch(), "engine clean-up");
    startBackground(m_engine->warmUp(), "engine warm-up");
    startBackground(m_engine->refreshStatus(), "engine status refresh");

    m_exitListener.setResumeHandler([this] { onResume(); });
    m_exitListener.setExitHandler([this] { return onExitRequested(); });

    m_updTimer.start(kUpdateInterval, [this] {
        startBackground(checkUpdate(), "update check");
        startBackground(loadAnnouncement(), "announcement load");
    });
}

AppState::~AppState() = default;

void AppState::startBackground(QCoro::Task<> task, const char *what)
{
    // Wrapped before it is detached, so the count covers the task until it finishes or throws.
    runDetached(counted(std::move(task)), lcState(), what);
}

QCoro::Task<> AppState::counted(QCoro::Task<> task)
{
    // Taken while the object is still alive; the guard below consults it at the end, however much
    // later that is.
    QPointer<AppState> self(this);
    ++m_backgroundTasks;
    // Also when the task throws; a task outliving the state counts nowhere.
    const auto uncount = qScopeGuard([&] {
        if (self)
            --m_backgroundTasks;
    });
    co_await std::move(task);
}

// Returning to the app often does not mean a request each time for updates, as checkUpdate
// enforces its spacing; the other two run on every resume.
void AppState::onResume()
{
    startBackground(m_engine->refreshStatus(), "engine status refresh");
    startBackground(checkUpdate(), "update check");
    startBackground(loadAnnouncement(), "announcement load");
}

QCoro::Task<> AppState::onExitRequested()
{
    // A stop like the user's: an attempt still running gives up rather than
    // hold the exit, and cannot bring the tunnel up after the teardown. No
    // second look follows; the process is ending.
    co_await endConnection();
}

bool AppState::isAuthorized() const
{
    // Says only that a token is stored, not that the service still accepts it; a refusal comes to
    // light in refreshAccount as a 401.
    return m_api.token().has_value();
}

RouteMode AppState::routeMode() const
{
    // A stored name that is not recognised is treated as if none were stored. The boolean setting
    // then decides: true or absent gives smart, false gives off, so custom can come only from a
    // stored name.
    if (const auto stored = m_prefs.string(keys::routeMode)) {
        if (const auto mode = routeModeFromName(*stored))
            return *mode;
    }
    return m_prefs.boolean(keys::bypassRu).value_or(true) ? RouteMode::smart : RouteMode::off;
}

QStringList AppState::directApps() const
{
    return m_prefs.stringList(keys::directApps).value_or(QStringList());
}

QStringList AppState::directAppsForRoute() const
{
    // Outside custom mode the apps are withheld but stay stored, so they apply again when the user
    // switches back.
    return routeMode() == RouteMode::custom ? directApps() : QStringList();
}

bool AppState::whitelistMode() const
{
    return m_prefs.boolean(keys::whitelistMode).value_or(false);
}

bool AppState::tourDone() const
{
    return m_prefs.boolean(keys::tourDone).value_or(false);
}

std::optional<Announcement> AppState::announcement() const
{
    // Dismissal goes by id, so an announcement with another id is shown. Only the latest dismissed
    // id is kept.
    if (!m_foundAnnouncement || m_prefs.integer(keys::dismissedAnnouncement) == m_foundAnnouncement->id)
        return std::nullopt;
    return m_foundAnnouncement;
}

std::optional<AppUpdate> AppState::update() const
{
    // Dismissing build 41 hides it until the service offers another build, such as 42.
    if (!m_foundUpdate || m_prefs.integer(keys::dismissedUpdateBuild) == m_foundUpdate->build)
        return std::nullopt;
    return m_foundUpdate;
}

std::optional<QString> AppState::subscriptionUrl() const
{
    if (!m_account)
        return std::nullopt;
    return m_account->subscriptionUrl;
}

QString AppState::apiDomain() const
{
    return m_api.endpoints().domain();
}

void AppState::dismissAnnouncement()
{
    if (!m_foundAnnouncement)
        return;
    // The found announcement stays in its member; announcement() hides it from now on by comparing
    // the ids.
    m_prefs.setInteger(keys::dismissedAnnouncement, m_foundAnnouncement->id);
    notify();
}

void AppState::dismissUpdate()
{
    if (!m_foundUpdate)
        return;
    m_prefs.setInteger(keys::dismissedUpdateBuild, m_foundUpdate->build);
    notify();
}

QCoro::Task<> AppState::setRouteMode(RouteMode mode)
{
    // Stored before the reconnect, because routeMode() reads the store: in the opposite order the
    // new connection could still be set up with the old mode.
    m_prefs.setString(keys::routeMode, routeModeName(mode));
    notify();
    co_await reconnectIfActive();
}

void AppState::setRouteModeByName(const QString &name)
{
    // An unknown name changes nothing: it is not stored and causes no reconnect.
    if (const auto mode = routeModeFromName(name))
        startBackground(setRouteMode(*mode), "route mode change");
}

QCoro::Task<> AppState::setWhitelistMode(bool on)
{
    m_prefs.setBoolean(keys::whitelistMode, on);
    notify();
    co_await reconnectIfActive();
}

QCoro::Task<> AppState::setDirectApps(QStringList apps)
{
    m_prefs.setStringList(keys::directApps, apps);
    notify();
    // In the other modes directAppsForRoute() is empty whatever the list holds, so a reconnect
    // would interrupt the connection for no change.
    if (routeMode() == RouteMode::custom)
        co_await reconnectIfActive();
}

void AppState::setTourDone()
{
    m_prefs.setBoolean(keys::tourDone, true);
}

void AppState::requestRefreshAccount()
{
    startBackground(refreshAccount(), "account refresh");
}

void AppState::requestLogout()
{
    startBackground(logout(), "sign-out");
}

// Fetches the account and then starts the loads that go with it. Servers of an already known
// subscription begin loading at once, beside the account request, and load again at the end only
// if the subscription address changed, as it does on a first sign-in. A failure other than 401
// keeps the present account and leaves just a message in m_lastError.
QCoro::Task<> AppState::refreshAccount()
{
    QPointer<AppState> self(this);
    m_lastError.reset();
    notify();
    const auto subscriptionBefore = subscriptionUrl();
    if (subscriptionBefore)
        startBackground(loadServers(), "server list load");

    // Carries the 401 out of the handler, since co_await is not allowed inside a catch block.
    bool signedOut = false;
    try {
        auto fetched = co_await m_api.me();
        if (!self)
            co_return;
        m_account = std::move(fetched);
    } catch (const ApiException &e) {
        if (!self)
            co_return;
        signedOut = e.statusCode() == 401;
        m_lastError = e.detail();
    } catch (const std::exception &) {
        if (!self)
            co_return;
        m_lastError = QStringLiteral("Нет связи с сервером");
    }
    if (signedOut) {
        // Saved across the switch-off and put back after it, so the service's refusal is what
        // remains, whatever ending the connection did to m_lastError.
        const auto refusal = m_lastError;
        co_await endConnection();
        if (!self)
            co_return;
        m_lastError = refusal;
        co_await m_api.logout();
        if (!self)
            co_return;
        m_account.reset();
    }
    notify();
    // A sign-out counts as a change as well: the address is then absent where there was one
    // before.
    if (subscriptionUrl() != subscriptionBefore)
        startBackground(loadServers(), "server list load");

    // These start after a failed request too. Support and wards return at once when there is no
    // token.
    startBackground(refreshSupport(), "support refresh");
    startBackground(loadAnnouncement(), "announcement load");
    startBackground(loadCorpWards(), "corporate wards load");
    startBackground(checkUpdate(), "update check");
}

QCoro::Task<> AppState::refreshSupport()
{
    if (!isAuthorized())
        co_return;
    QPointer<AppState> self(this);
    try {
        const auto summary = co_await m_api.supportSummary();
        if (!self)
            co_return;
        if (summary.unread != m_supportUnread) {
            m_supportUnread = int(summary.unread);
            notify();
        }
        // Subscribes only when the topic differs from the stored one, so repeated refreshes do not
        // subscribe again. An empty topic leaves things as they are.
        if (!summary.topic.isEmpty() && summary.topic != m_prefs.string(keys::pushUserTopic)) {
            m_desktop.subscribePushTopic(summary.topic);
            m_prefs.setString(keys::pushUserTopic, summary.topic);
        }
    } catch (const std::exception &e) {
        qCDebug(lcState) << "support summary kept as it was:" << e.what();
    }
}

QCoro::Task<> AppState::checkUpdate()
{
    const qint64 now = m_clock.now();
    if (m_lastUpdateCheck && now - *m_lastUpdateCheck < kUpdateCheckSpacingMs)
        co_return;
    // Noted before the request goes out, so a call arriving while one is pending is dropped, and a
    // failed check waits out the spacing like a successful one.
    m_lastUpdateCheck = now;

    bool numeric = false;
    const qint64 build = m_system.buildNumber().toLongLong(&numeric);
    QPointer<AppState> self(this);
    try {
        // A build number that is not a plain decimal integer is sent as 0.
        auto found = co_await m_api.checkUpdate(numeric ? build : 0);
        if (!self)
            co_return;
        m_foundUpdate = std::move(found);
        if (m_foundUpdate)
            notify();
    } catch (const std::exception &e) {
        qCDebug(lcState) << "update check kept the previous answer:" << e.what();
    }
}

QCoro::Task<> AppState::loadAnnouncement()
{
    QPointer<AppState> self(this);
    try {
        auto found = co_await m_api.currentAnnouncement();
        if (!self)
            co_return;
        // An empty answer replaces the earlier announcement, so a withdrawn one disappears; a
        // failed request keeps it.
        m_foundAnnouncement = std::move(found);
        notify();
    } catch (const std::exception &e) {
        qCDebug(lcState) << "announcement kept as it was:" << e.what();
    }
}

QCoro::Task<> AppState::loadCorpWards()
{
    if (!isAuthorized())
        co_return;
    QPointer<AppState> self(this);
    QList<CorpWard> wards;
    try {
        wards = co_await m_api.corpWards();
    } catch (const std::exception &e) {
        qCDebug(lcState) << "corporate wards kept as they were:" << e.what();
        co_return;
    }
    // The wards are required but the seats are not: if only the second request fails, the wards
    // are still stored, with 0 seats.
    qint64 seats = 0;
    try {
        seats = (co_await m_api.corpInfo()).seats;
    } catch (const std::exception &e) {
        qCDebug(lcState) << "corporate seats unknown:" << e.what();
    }
    if (!self)
        co_return;
    // Both are set together after the two requests, so new wards are not shown beside the seats of
    // an earlier load.
    m_corpWards = std::move(wards);
    m_corpSeats = seats;
    notify();
}

QCoro::Task<> AppState::logout()
{
    QPointer<AppState> self(this);
    // Done before the first await, so the topic is given up even if this object is destroyed while
    // the sign-out is waiting.
    if (const auto topic = m_prefs.string(keys::pushUserTopic)) {
        m_desktop.unsubscribePushTopic(*topic);
        m_prefs.remove(keys::pushUserTopic);
    }
    m_supportUnread = 0;
    // The connection ends first, in whatever state it is: an attempt still
    // preparing would otherwise come up behind the login screen, which has
    // no ring to stop it. A failed switch-off is logged there and never
    // keeps the user signed in.
    co_await endConnection();
    if (!self)
        co_return;
    co_await m_api.logout();
    if (!self)
        co_return;

    // Cleared only after both awaits, so the account stays visible until the connection has ended
    // and the API client has signed out.
    m_account.reset();
    m_corpWards.clear();
    m_corpSeats = 0;
    notify();
}

// Collects the facts attached to a support request; ordered_json keeps them in the order written
// here. The keys for the server and the last error are left out when there is nothing to report.
nlohmann::ordered_json AppState::supportDiagnostics() const
{
    nlohmann::ordered_json facts;
    facts["app"] = (m_system.versionName() + " (" + m_system.buildNumber() + ")").toStdString();
    facts["platform"] = "windows";
    facts["os"] = m_system.osVersion().toStdString();
    facts["vpn"] = vpnStatusName(m_status).toStdString();
    // The server actually connected is preferred to the one that would be used next, and it is
    // given by name, without its share link.
    if (const auto server = m_connectedServer ? m_connectedServer : activeServer())
        facts["server"] = server->name.toStdString();
    facts["auto_server"] = autoServer();
    facts["route_mode"] = routeModeName(routeMode()).toStdString();
    facts["whitelist_mode"] = whitelistMode();
    if (m_lastError)
        facts["last_error"] = m_lastError->toStdString();
    facts["api_domain"] = apiDomain().toStdString();
    return facts;
}

QVariantMap AppState::accountView() const
{
    if (!m_account)
        return {};
    const auto now = m_clock.wallNow();
    QVariantMap view;
    view.insert(QStringLiteral("email"), m_account->email.value_or(QString()));
    view.insert(QStringLiteral("status"), m_account->status);
    // Worked out against the wall clock at the time of the call, so the map is a snapshot and does
    // not turn inactive by itself.
    view.insert(QStringLiteral("active"), m_account->isActive(now));
    // The key is present even without an expiry date, holding an invalid QVariant.
    view.insert(QStringLiteral("expire"), m_account->expire ? QVariant(*m_account->expire) : QVariant());
    view.insert(QStringLiteral("devicesUsed"), m_account->devicesUsed);
    view.insert(QStringLiteral("devicesLimit"), m_account->devicesLimit);
    view.insert(QStringLiteral("isAdmin"), m_account->isAdmin);
    return view;
}

QVariantMap AppState::announcementView() const
{
    // Goes through announcement(), so a dismissed one gives an empty map, just like none at all.
    const auto shown = announcement();
    if (!shown)
        return {};
    return { { QStringLiteral("id"), shown->id }, { QStringLiteral("title"), shown->title },
        { QStringLiteral("body"), shown->body } };
}

QVariantMap AppState::updateView() const
{
    const auto shown = update();
    if (!shown)
        return {};
    return { { QStringLiteral("build"), shown->build }, { QStringLiteral("version"), shown->version },
        { QStringLiteral("url"), shown->url } };
}

} // namespace corvane
