#pragma once

#include "api/records/account.h"
#include "api/records/announcement.h"
#include "api/records/app_update.h"
#include "api/records/corp.h"
#include "platform/clock.h"
#include "state/route_mode.h"
#include "vpn/vpn_engine.h"

#include <QDateTime>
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
class SettingsStore;
class SystemInfo;

// Everything AppState needs from outside; all of it outlives the state.
struct AppStateContext {
    ApiClient &api;
    SettingsStore &prefs;
    Clock &clock;
    SystemInfo &system;
    Desktop &desktop;
    AppLifecycle &lifecycle;
    std::function<std::unique_ptr<VpnEngine>()> createEngine;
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
    int supportUnread() const { return int(m_supportUnread); }
    const QList<CorpWard> &corpWards() const { return m_corpWards; }
    int corpSeats() const { return int(m_corpSeats); }
    QString apiDomain() const;
    std::optional<AppUpdate> foundUpdate() const { return m_foundUpdate; }
    std::optional<Announcement> foundAnnouncement() const { return m_foundAnnouncement; }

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
    void setRouteMode(RouteMode mode);
    void setWhitelistMode(bool on);
    void setDirectApps(const QStringList &apps);
    Q_INVOKABLE void setTourDone();

    // Intents for the screens: start an operation without waiting for it.
    Q_INVOKABLE void requestRefreshAccount();
    Q_INVOKABLE void requestLogout();
    Q_INVOKABLE void setRouteModeByName(const QString &name);

Q_SIGNALS:
    void changed();

private:
    void notify() { Q_EMIT changed(); }
    void onEngineStatus(VpnStatus reported);
    QCoro::Task<> checkReallyDropped();
    void startStateSync();
    void stopStateSync();
    void onResume();
    QCoro::Task<> onExitRequested();
    void startBackground(QCoro::Task<> task, const char *what);

    QString statusName() const { return vpnStatusName(m_status); }
    QString lastErrorText() const { return m_lastError.value_or(QString()); }
    QString stageText() const { return m_stageText.value_or(QString()); }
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
    std::unique_ptr<VpnEngine> m_engine;
    QMetaObject::Connection m_statusSub;
    AppLifecycle &m_exitListener;
    PeriodicTimer m_updTimer;
    std::optional<Account> m_account;
    VpnStatus m_status = VpnStatus::disconnected;
    std::optional<QString> m_lastError;
    int m_supportUnread = 0;
    std::optional<AppUpdate> m_foundUpdate;
    // Kept on the monotonic clock: a wall clock turned back must not
    // silence update checks until it catches up.
    std::optional<qint64> m_lastUpdateCheck;
    std::optional<Announcement> m_foundAnnouncement;
    int m_attempt = 0;
    int m_busy = 0;
    bool m_userStopped = true;
    std::optional<QString> m_stageText;
    bool m_checkingDrop = false;
    PeriodicTimer m_syncTimer;
    QList<CorpWard> m_corpWards;
    qint64 m_corpSeats = 0;
};

} // namespace corvane
