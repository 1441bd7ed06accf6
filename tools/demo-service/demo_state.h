#pragma once

#include "demo_setup_download.h"
#include "demo_admin_records.h"
#include "demo_http.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>
#include <stdexcept>

namespace corvane {

// Instants are Unix seconds throughout.

struct DemoDevice {
    // The identity the client sends when signing in.
    QString id;
    QString name;
    qint64 lastSeen = 0;
    // The staff's handle for unlinking it; unique across accounts.
    qint64 number = 0;
    // What the app reported about itself; apps before 2.4.9 sent neither.
    std::optional<QString> appVersion;
    std::optional<QString> model;
};

struct DemoAccount {
    qint64 id = 0;
    QString email;
    // As an operator set it: "active", "disabled", ... An active account
    // past its expiry reads as "expired".
    QString status;
    std::optional<qint64> expireAt;
    bool isAdmin = false;
    qint64 createdAt = 0;
    // The plan's limit.
    qint64 devicesLimit = 0;
    // A personal limit set by staff, in force over the plan's.
    std::optional<qint64> devicesOverride;
    std::optional<qint64> telegramId;
    // Bytes since the counter was last reset.
    qint64 usedTraffic = 0;
    bool autorenew = false;
    QString subscriptionToken;
    // A code that always signs this account in, for the demo account only;
    // every other account gets a fresh code per request.
    QString fixedCode;
    QList<DemoDevice> devices;
    // The invitation programme as "/me/referral" answers it; an account
    // seeded without one answers {}.
    DemoJson referral = DemoJson::object();

    QString statusAt(qint64 now) const;
    bool isActiveAt(qint64 now) const { return statusAt(now) == QLatin1String("active"); }
    qint64 deviceLimit() const { return devicesOverride.value_or(devicesLimit); }
    // The last time any of its devices was seen; none without devices.
    std::optional<qint64> onlineAt() const;
};

struct DemoSession {
    QString token;
    QString email;
    QString deviceId;
};

struct DemoPendingCode {
    QString email;
    QString code;
    qint64 expiresAt = 0;
    int failures = 0;
};

struct DemoMessage {
    qint64 id = 0;
    bool fromAdmin = false;
    QString author;
    QString text;
    // The name of a picture in DemoState::supportFiles.
    std::optional<QString> image;
    qint64 createdAt = 0;
};

struct DemoTicket {
    qint64 id = 0;
    QString email;
    QString subject;
    QString status;
    // Support replies the owner has not seen yet.
    qint64 unread = 0;
    qint64 updatedAt = 0;
    QList<DemoMessage> messages;
    // The client's report sent with the first message; an object.
    DemoJson diagnostics = DemoJson::object();
};

// A device an employee signed in on; the corporate owner can detach it.
struct DemoWardDevice {
    qint64 id = 0;
    QString name;
    qint64 createdAt = 0;
    qint64 lastSeen = 0;
};

struct DemoWard {
    qint64 id = 0;
    QString title;
    QString email;
    bool owned = false;
    std::optional<QString> status;
    QList<DemoWardDevice> devices;
};

struct DemoCorporation {
    QString ownerEmail;
    qint64 seats = 0;
    qint64 employeeDevices = 0;
    QList<DemoWard> wards;
};

struct DemoProbe {
    QString host;
    QString path;
};

struct DemoLoad {
    QString host;
    double load = 0;
};

struct DemoServers {
    QStringList subscription;
    // Offered apart from the subscription, to signed-in clients only.
    QStringList hysteria;
    QList<DemoLoad> loads;
};

struct DemoAnnouncement {
    qint64 id = 0;
    QString title;
    QString body;
};

struct DemoUpdate {
    qint64 build = 0;
    QString version;
};

// What an e-mail seen for the first time gets.
struct DemoTrial {
    qint64 days = 0;
    qint64 devicesLimit = 0;
};

class DemoStateError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Everything the service knows, in memory for one run. The seed file and the
// saved state share one format, so a saved state can seed the next run.
struct DemoState {
    QStringList domains;
    QString subscriptionHost;
    QList<DemoProbe> probes;
    DemoTrial trial;
    DemoUpdate update;
    std::optional<DemoAnnouncement> announcement;
    DemoServers servers;
    QList<DemoAccount> accounts;
    QList<DemoSession> sessions;
    QList<DemoPendingCode> codes;
    QList<DemoTicket> tickets;
    // Pictures attached to support messages, by name.
    QMap<QString, QByteArray> supportFiles;
    QList<DemoCorporation> corporations;
    DemoAdminRecords admin;
    // Not part of the saved state: how long after a user writes the staff
    // answer by themselves, 0 for never.
    int supportReplyAfterMs = 0;
    // Not part of the saved state: how the setup program is served.
    DemoSetupDownload setupDownload = DemoSetupDownload::whole;

    // Instants may be written relative to `now` ({"days": 30}); throws
    // DemoStateError naming the first bad value.
    static DemoState fromJson(const DemoJson &json, qint64 now);
    // Instants written as absolute seconds.
    DemoJson toJson() const;

    DemoAccount *accountByEmail(const QString &email);
    DemoAccount *accountById(qint64 id);
    // The account signed in with `token`, if the session is still open.
    DemoAccount *accountBySession(const QString &token);
    const DemoAccount *accountBySubscription(const QString &token) const;
    const DemoCorporation *corporationOf(const QString &ownerEmail) const;
    DemoCorporation *corporationOf(const QString &ownerEmail);
    // The ticket `id` when `email` owns it.
    DemoTicket *ticketOf(const QString &email, qint64 id);

    DemoAccount &addTrialAccount(const QString &email, qint64 now);
    // A device number no account uses yet.
    qint64 nextDeviceNumber() const;
    QString subscriptionUrl(const DemoAccount &account) const;
};

// `seconds` as an ISO 8601 UTC text ending in "Z", as the API writes instants.
std::string isoUtc(qint64 seconds);

// Lower-case hexadecimal text of `bytes` bytes from the system's secure source.
QString randomHex(int bytes);

} // namespace corvane
