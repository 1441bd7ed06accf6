#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace corvane {

// What the staff's panel reads beyond accounts and tickets. Instants are Unix
// seconds, as everywhere in the state.

struct DemoPayment {
    qint64 id = 0;
    QString email;
    QString planId;
    qint64 amountRub = 0;
    qint64 days = 0;
    // Devices the plan allows; none for plans without a device count.
    std::optional<qint64> devices;
    // "succeeded", "canceled" or "pending".
    QString status;
    qint64 createdAt = 0;
};

struct DemoConsent {
    QString email;
    // "pd", "marketing", "autorenew".
    QString kind;
    bool granted = false;
    QString docVersion;
    std::optional<QString> source;
    std::optional<QString> ip;
    qint64 createdAt = 0;
};

// A company asking for a corporate plan.
struct DemoLead {
    qint64 id = 0;
    QString company;
    QString inn;
    QString contactName;
    QString email;
    QString phone;
    qint64 devices = 0;
    QString comment;
    // "new", "in_work" or "done".
    QString status;
    qint64 createdAt = 0;
};

// One machine of the fleet. Only names and documentation addresses: the demo
// never connects to any of them.
struct DemoNode {
    QString ip;
    QString city;
    // "main", "entry" or "exit".
    QString role;
    std::optional<QString> provider;
    std::optional<QString> exitIp;
    // Nodes without a number cannot be reconnected.
    std::optional<qint64> nodeId;
    QString status;
    std::optional<QString> message;
    std::optional<QString> xrayVersion;
    std::optional<qint64> pingMs;
    std::optional<double> load;
    std::optional<double> trafficGb;
    std::optional<QString> added;
};

// One installation of the application, as its start-up reports it.
struct DemoInstall {
    QString deviceId;
    // The account signed in on it; empty before any sign-in.
    QString email;
    QString platform;
    QString version;
    QString os;
    qint64 createdAt = 0;
    qint64 lastSeen = 0;
};

// The main machine's figures, shown as they are.
struct DemoSystem {
    double load1m = 0;
    double memUsedGb = 0;
    double memTotalGb = 0;
    double diskUsedGb = 0;
    double diskTotalGb = 0;
    std::optional<QString> xrayVersion;
    std::optional<double> bandwidthUpGb;
    std::optional<double> bandwidthDownGb;
};

struct DemoAdminRecords {
    DemoSystem system;
    // Newest first, as the panel lists them.
    QList<DemoPayment> payments;
    QList<DemoConsent> consents;
    QList<DemoLead> leads;
    QList<DemoNode> fleet;
    QList<DemoInstall> installs;

    // Roubles of the account's succeeded payments.
    qint64 paidTotalOf(const QString &email) const;
};

} // namespace corvane
