#pragma once

#include "api/records/account.h"
#include "api/records/announcement.h"
#include "api/records/app_update.h"
#include "api/records/corp.h"
#include "api/records/support_summary.h"

#include <QCoro/QCoroTask>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace corvane {

class Clock;
class Endpoints;
class HttpClient;
class SecretStore;
class SettingsStore;
class SystemInfo;

// The one client of the service's API. It keeps no state of its own beyond
// what the stores hold: the token (secret store) and the device identity
// (settings store).
class ApiClient
{
public:
    ApiClient(SettingsStore &settings, SecretStore &secrets, Endpoints &endpoints, HttpClient &http,
              SystemInfo &system, Clock &clock);
    virtual ~ApiClient();

    // Process-wide version name sent with every request; set at start-up.
    static QString appVersion;

    std::optional<QString> token() const;
    QString deviceId();

    // Account and configuration.
    QCoro::Task<> requestCode(QString email);
    QCoro::Task<> verifyCode(QString email, QString code);
    QCoro::Task<> logout();
    QCoro::Task<Account> me();
    std::optional<Account> cachedMe() const;
    QCoro::Task<QStringList> fetchConfigs(QString subscriptionUrl);
    QCoro::Task<QStringList> fetchHysteria();
    QCoro::Task<QHash<QString, double>> fetchServerLoads();
    QCoro::Task<std::optional<AppUpdate>> checkUpdate(qint64 runningBuild);
    QCoro::Task<std::optional<Announcement>> currentAnnouncement();

    // Support and corporate operations the application state relies on.
    QCoro::Task<SupportSummary> supportSummary();
    QCoro::Task<CorpInfo> corpInfo();
    QCoro::Task<QList<CorpWard>> corpWards();

    Endpoints &endpoints() const { return m_endpoints; }

private:
    SettingsStore &m_settings;
    SecretStore &m_secrets;
    Endpoints &m_endpoints;
    HttpClient &m_http;
    SystemInfo &m_system;
    Clock &m_clock;
};

} // namespace corvane
