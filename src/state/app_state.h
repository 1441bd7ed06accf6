#pragma once

#include "api/records/account.h"
#include "api/records/announcement.h"
#include "api/records/app_update.h"
#include "api/records/corp.h"
#include "platform/clock.h"
#include "servers/vpn_server.h"
#include "state/route_mode.h"
#include "state/serial_chain.h"
#include "vpn/vpn_engine.h"

#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QStringList>
#include <QVariantMap>

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <optional>

namespace corvane {

class ApiClient;
class AppLifecycle;
class Desktop;
class ProgramDiscovery;
class ServerProber;
class SettingsStore;
class SystemInfo;
struct ServiceConfig;

// Everything AppState needs from outside; all of it outlives the state.
struct AppStateContext {
    ApiClient &api;
    SettingsStore &prefs;
    Clock &clock;
    SystemInfo &system;
    Desktop &desktop;
    // Finds the programs the direct-apps screen offers.
    ProgramDiscovery &discovery;
    const ServiceConfig &service;
    AppLifecycle &lifecycle;
    ServerProber &prober;
    std::function<std::unique_ptr<VpnEngine>()> createEngine;
};

// The last real-traffic check of one server.
struct RealCheck {
    qint64 at = 0;
    bool ok = false;
};

// The one observable state of the application. Screens read it and call its
// operations; every change ends with `changed()`, after which observers
// re-read whatever they show.
class AppState : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool isAuthorized READ isAuthorized NOTIFY changed)
    Q_PROPERTY(QVariantMap account READ accountView NOTIFY changed)
    Q_PROPERTY(QString status READ statusName NOTIFY changed)
    Q_PROPERTY(QString lastError READ lastErrorText NOTIFY changed)
    Q_PROPERTY(QString stageText READ stageText NOTIFY changed)
    Q_PROPERTY(QString routeMode READ routeModeText NOTIFY changed)
    Q_PROPERTY(bool bypassRu READ bypassRu NOTIFY changed)
    Q_PROPERTY(QStringList directApps READ directApps NOTIFY changed)
    Q_PROPERTY(bool whitelistMode READ whitelistMode NOTIFY changed)
    Q_PROPERTY(bool tourDone READ tourDone NOTIFY changed)
    Q_PROPERTY(QVariantMap announcement READ announcementView NOTIFY changed)
    Q_PROPERTY(QVariantMap update READ updateView NOTIFY changed)
    Q_PROPERTY(int supportUnread READ supportUnread NOTIFY changed)
    Q_PROPERTY(bool isCorpAdmin READ isCorpAdmin NOTIFY changed)
    Q_PROPERTY(int corpSeats READ corpSeats NOTIFY changed)
    Q_PROPERTY(QString apiDomain READ apiDomain NOTIFY changed)

public:
    explicit AppState(AppStateContext context, QObject *parent = nullptr);
    ~AppState() override;

    ApiClient &api() const { return m_api; }
    VpnEngine &engine() const { return *m_engine; }
    Desktop &desktop() const { return m_desktop; }
    ProgramDiscovery &discovery() const { return m_discovery; }
    // The application's one clock, for the screens' own timers and dates.
    Clock &clock() const { return m_clock; }
    SystemInfo &system() const { return m_system; }
    // The deployment's constants, for what the screens link to.
    const ServiceConfig &service() const { return m_service; }

    // Read-only views, recomputed on every read.
    bool isAuthorized() const;
    RouteMode routeMode() const;
    bool bypassRu() const { return routeMode() == RouteMode::smart; }
    QStringList directApps() const;
    QStringList directAppsForRoute() const;
    bool whitelistMode() const;
    bool tourDone() const;
    std::optional<Announcement> announcement() const;
    std::optional<AppUpdate> update() const;
    bool isCorpAdmin() const { return m_corpSeats >= 1 || !m_corpWards.isEmpty(); }

    const std::optional<Account> &account() const { return m_account; }
    VpnStatus status() const { return m_status; }
    std::optional<QString> lastError() const { return m_lastError; }
    QString stageText() const { return m_stageText.value_or(QString()); }
    int supportUnread() const { return int(m_supportUnread); }
    const QList<CorpWard> &corpWards() const { return m_corpWards; }
    int corpSeats() const { return int(m_corpSeats); }
    QString apiDomain() const;
    std::optional<AppUpdate> foundUpdate() const { return m_foundUpdate; }
    std::optional<Announcement> foundAnnouncement() const { return m_foundAnnouncement; }

    // Servers, delays and the choice among them.
    const QList<VpnServer> &servers() const { return m_servers; }
    QList<VpnServer> mainServers() const;
    QList<VpnServer> extraServers() const;
    QList<VpnServer> whitelistServers() const;
    bool hasWhitelistServers() const;
    const QHash<QString, std::optional<int>> &pings() const { return m_pings; }
    const QHash<QString, double> &loads() const { return m_loads; }
    bool measuring() const { return m_measuring; }
    std::optional<QString> selectedServerUrl() const;
    bool autoServer() const;
    std::optional<VpnServer> activeServer() const;
    const std::optional<VpnServer> &connectedServer() const { return m_connectedServer; }
    bool canMeasurePings() const;
    bool realFailed(const VpnServer &server) const;
    QCoro::Task<> selectServer(std::optional<QString> link);
    QCoro::Task<> measurePings(bool force = true, bool quiet = false);
    QCoro::Task<bool> refreshSubscription();

    // Connecting.
    Q_INVOKABLE void toggleVpn();
    QCoro::Task<> startVpn();
    QCoro::Task<> stopVpn();
    int busy() const { return m_serial.busy(); }
    // Operations started in the background and still running (a check after
    // a stop, a refresh). An orderly end waits for none of them; a caller
    // about to tear the state down mid-way may.
    int backgroundTasks() const { return m_backgroundTasks; }

    // Operations.
    QCoro::Task<> refreshAccount();
    QCoro::Task<> refreshSupport();
    QCoro::Task<> checkUpdate();
    QCoro::Task<> loadAnnouncement();
    QCoro::Task<> loadCorpWards();
    QCoro::Task<> logout();
    // Facts for a support ticket, in the order the report lists them.
    nlohmann::ordered_json supportDiagnostics() const;

    Q_INVOKABLE void dismissAnnouncement();
    Q_INVOKABLE void dismissUpdate();
    QCoro::Task<> setRouteMode(RouteMode mode);
    QCoro::Task<> setWhitelistMode(bool on);
    QCoro::Task<> setDirectApps(QStringList apps);
    Q_INVOKABLE void setTourDone();

    // Intents for the screens: start an operation without waiting for it.
    Q_INVOKABLE void requestRefreshAccount();
    Q_INVOKABLE void requestLogout();
    Q_INVOKABLE void setRouteModeByName(const QString &name);

Q_SIGNALS:
    void changed();

private:
    void notify() { Q_EMIT changed(); }

    std::optional<QString> subscriptionUrl() const;
    QList<VpnServer> parse(const QStringList &links) const;
    void restoreServers();
    void restorePings();
    // Takes the subscription's servers when any of its links parses.
    QCoro::Task<bool> fetchServers();
    QCoro::Task<> loadServers();
    void replaceServers(QList<VpnServer> parsed, const QStringList &links);
    QCoro::Task<> fetchLoads();
    QCoro::Task<> measureOne(VpnServer server, bool quiet);
    QCoro::Task<std::optional<int>> measure(VpnServer server);
    QList<VpnServer> rank(const QList<VpnServer> &list) const;
    QList<VpnServer> candidates() const;

    QCoro::Task<> reconnectIfActive();
    QCoro::Task<> prepare(int attempt);
    QCoro::Task<bool> connectOnce(int attempt);
    QCoro::Task<bool> tryServer(int attempt);
    // Shows disconnected at once, makes a running attempt give up and tears
    // the engine down through the chain; answers the attempt number it took.
    QCoro::Task<int> endConnection();
    QCoro::Task<bool> waitTunUp(int attempt, int before);
    QCoro::Task<> quietDisconnect();
    QCoro::Task<> quietDisconnectIf(std::function<bool()> stillWanted);
    QCoro::Task<> ensureTunnelGone(int attempt);
    void stage(int attempt, const QString &text);
    void showAttemptFailure(const QString &text);
    void onEngineStatus(VpnStatus reported);
    QCoro::Task<> checkReallyDropped();
    void startStateSync();
    void stopStateSync();
    void onResume();
    QCoro::Task<> onExitRequested();
    void startBackground(QCoro::Task<> task, const char *what);
    QCoro::Task<> counted(QCoro::Task<> task);

    QString statusName() const { return vpnStatusName(m_status); }
    QString lastErrorText() const { return m_lastError.value_or(QString()); }
    QString routeModeText() const { return routeModeName(routeMode()); }
    QVariantMap accountView() const;
    QVariantMap announcementView() const;
    QVariantMap updateView() const;

    // Members in the order the application's state table lists them.
    ApiClient &m_api;
    SettingsStore &m_prefs;
    Clock &m_clock;
    SystemInfo &m_system;
    Desktop &m_desktop;
    ProgramDiscovery &m_discovery;
    const ServiceConfig &m_service;
    ServerProber &m_prober;
    std::unique_ptr<VpnEngine> m_engine;
    QMetaObject::Connection m_statusSub;
    AppLifecycle &m_exitListener;
    PeriodicTimer m_updTimer;
    std::optional<Account> m_account;
    QList<VpnServer> m_servers;
    QHash<QString, std::optional<int>> m_pings;
    QHash<QString, double> m_loads;
    bool m_measuring = false;
    std::optional<VpnServer> m_connectedServer;
    // The server the newest attempt is trying.
    std::optional<VpnServer> m_triedServer;
    VpnStatus m_status = VpnStatus::disconnected;
    std::optional<QString> m_lastError;
    int m_supportUnread = 0;
    std::optional<AppUpdate> m_foundUpdate;
    // Kept on the monotonic clock: a wall clock turned back must not
    // silence update checks until it catches up.
    std::optional<qint64> m_lastUpdateCheck;
    std::optional<Announcement> m_foundAnnouncement;
    // Monotonic milliseconds, like every rate limit here.
    std::optional<qint64> m_pingsAt;
    QHash<QString, RealCheck> m_realChecks;
    std::optional<qint64> m_loadsAt;
    int m_attempt = 0;
    SerialChain m_serial;
    bool m_userStopped = true;
    std::optional<QString> m_stageText;
    bool m_checkingDrop = false;
    PeriodicTimer m_syncTimer;
    QList<CorpWard> m_corpWards;
    qint64 m_corpSeats = 0;
    int m_backgroundTasks = 0;
};

} // namespace corvane
