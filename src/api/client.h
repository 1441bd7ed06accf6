#pragma once

#include "api/endpoints.h"
#include "api/json_text.h"
#include "api/records/account.h"
#include "api/records/admin_consent.h"
#include "api/records/admin_lead.h"
#include "api/records/admin_overview.h"
#include "api/records/admin_payment.h"
#include "api/records/admin_server.h"
#include "api/records/admin_support_summary.h"
#include "api/records/admin_user.h"
#include "api/records/announcement.h"
#include "api/records/app_update.h"
#include "api/records/corp.h"
#include "api/records/referral.h"
#include "api/records/support_summary.h"
#include "api/records/support_thread.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace corvane {

class Clock;
class HttpClient;
class SecretStore;
class SettingsStore;
class SystemInfo;

// The one client of the service's API. It keeps no state of its own beyond
// what the stores hold: the token (secret store) and the device identity
// (settings store).
class ApiClient {
public:
    ApiClient(SettingsStore &settings, SecretStore &secrets, Endpoints &endpoints, HttpClient &http, SystemInfo &system,
        Clock &clock);
    virtual ~ApiClient();

    std::optional<QString> token() const;
    QString deviceId();

    // The building blocks every operation is written on.
    // Identifying headers for one attempt, in the order they are sent.
    HttpHeaders headers();
    // The OS description as sent: printable ASCII only, at most 80 characters.
    QString osVersion() const;
    // One JSON call to the service on the working domain. Answers the JSON
    // object (any other JSON value comes wrapped under "result"). Transport
    // failures become a Failure with a sentence for the user; error statuses
    // and unreadable answers an ApiException.
    QCoro::Task<Json> request(QByteArray method, QString path, std::optional<Json> body = std::nullopt);
    // GET of a list of objects under "result"; ApiFormatError otherwise.
    QCoro::Task<QList<Json>> list(QString path);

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
    QCoro::Task<Referral> referral();
    QCoro::Task<std::optional<Announcement>> currentAnnouncement();

    // Support and corporate accounts.
    QCoro::Task<SupportSummary> supportSummary();
    QCoro::Task<QList<SupportTicket>> supportTickets();
    QCoro::Task<SupportThread> supportThread(qint64 ticketId);
    // Callers only wait for success; the answer object is theirs to ignore.
    QCoro::Task<Json> supportReply(qint64 ticketId, QString text, std::optional<QByteArray> picture = std::nullopt);
    // `diagnostics` is a JSON object sent as it is.
    QCoro::Task<SupportTicket> createSupportTicket(QString subject, QString text,
        std::optional<QByteArray> picture = std::nullopt, std::optional<Json> diagnostics = std::nullopt);
    // The bytes of a picture attached to a message, by the service's name.
    QCoro::Task<QByteArray> supportFile(QString name);
    QCoro::Task<CorpInfo> corpInfo();
    QCoro::Task<QList<CorpWard>> corpWards();
    QCoro::Task<QList<CorpDevice>> corpDevices(qint64 wardId);
    // The name may be empty. These four answer the service's object; callers
    // only wait for success.
    QCoro::Task<Json> addEmployee(QString email, QString name);
    QCoro::Task<Json> removeEmployee(qint64 wardId);
    QCoro::Task<Json> setEmployeeActive(qint64 wardId, bool active);
    QCoro::Task<Json> dropCorpDevice(qint64 wardId, qint64 deviceId);

    Endpoints &endpoints() const { return m_endpoints; }

    // Administration: staff accounts only; the service refuses everyone else.
    QCoro::Task<QList<AdminDay>> adminCharts(qint64 days);
    QCoro::Task<AdminStats> adminStats();
    QCoro::Task<AdminSystem> adminSystem();
    // An empty search lists without a filter.
    QCoro::Task<QList<AdminUser>> adminUsers(QString search);
    QCoro::Task<Json> adminUserDetail(qint64 userId);
    QCoro::Task<> adminDeleteUser(qint64 userId);
    QCoro::Task<> adminSetUserStatus(qint64 userId, QString status);
    QCoro::Task<> adminResetTraffic(qint64 userId);
    // No limit: back to the plan's.
    QCoro::Task<> adminSetDeviceLimit(qint64 userId, std::optional<qint64> limit);
    QCoro::Task<> adminExtendUser(qint64 userId, qint64 days);
    QCoro::Task<QString> adminSubLink(qint64 userId);
    QCoro::Task<> adminUnlinkDevice(qint64 userId, qint64 deviceId);
    QCoro::Task<QList<AdminPayment>> adminPayments();
    // An empty filter lists every consent.
    QCoro::Task<QList<AdminConsent>> adminConsents(QString email);
    QCoro::Task<QList<AdminLead>> adminLeads();
    QCoro::Task<> adminSetLeadStatus(qint64 leadId, QString status);
    QCoro::Task<QList<AdminServer>> adminServers();
    QCoro::Task<> adminReconnectServer(qint64 nodeId);
    QCoro::Task<Json> adminInstalls(qint64 days);
    // Whether a push went out; none when the service does not say.
    QCoro::Task<std::optional<bool>> publishAnnouncement(QString title, QString body, bool push);
    QCoro::Task<> clearAnnouncement();
    QCoro::Task<AdminSupportSummary> adminSupportSummary();
    // The picture, when given, goes as Base64 beside the text.
    QCoro::Task<> adminSupportReply(qint64 ticketId, QString text, std::optional<QByteArray> picture = std::nullopt);
    QCoro::Task<QList<SupportTicket>> adminSupportTickets(QString status, QString search);
    QCoro::Task<SupportThread> adminSupportThread(qint64 ticketId);
    QCoro::Task<> adminSupportStatus(qint64 ticketId, QString status);

private:
    enum class Identity { withHeaders, anonymous };
    // Bounds on answers, so a hostile or broken server cannot fill memory.
    static constexpr qint64 maxJsonBytes = 32 * 1024 * 1024;
    static constexpr qint64 maxSubscriptionBytes = 16 * 1024 * 1024;

    // "https://api." + domain + path, for each domain tried.
    static Endpoints::UriBuilder apiUri(QString path);
    // "https://" + domain + path: the web site.
    static Endpoints::UriBuilder siteUri(QString path);
    Endpoints::Issuer issuer(QByteArray method, QByteArray body, Identity identity, qint64 maxBodyBytes);

    QCoro::Task<HttpResponse> downloadSubscription(QUrl address);
    QCoro::Task<QStringList> extraLinksOrNone();
    QCoro::Task<std::optional<AppUpdate>> findUpdate(qint64 runningBuild);

    SettingsStore &m_settings;
    SecretStore &m_secrets;
    Endpoints &m_endpoints;
    HttpClient &m_http;
    SystemInfo &m_system;
    Clock &m_clock;
};

} // namespace corvane
