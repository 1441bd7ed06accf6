#pragma once

#include <QString>

#include <nlohmann/json.hpp>

#include <optional>

namespace corvane {

// One day of the registrations and revenue chart.
struct AdminDay {
    QString day;
    qint64 signups = 0;
    qint64 revenueRub = 0;

    static AdminDay fromJson(const nlohmann::ordered_json &json);
};

// Service-wide counters.
struct AdminStats {
    qint64 usersTotal = 0;
    qint64 usersPaid = 0;
    qint64 usersActive = 0;
    qint64 usersOnline24h = 0;
    qint64 newUsers7d = 0;
    double trafficTotalGb = 0;
    qint64 revenueRub = 0;
    qint64 revenue30dRub = 0;

    static AdminStats fromJson(const nlohmann::ordered_json &json);
};

// The state of the main server machine.
struct AdminSystem {
    double load1m = 0;
    double memUsedGb = 0;
    double memTotalGb = 0;
    double diskUsedGb = 0;
    double diskTotalGb = 0;
    std::optional<QString> xrayVersion;
    std::optional<double> bandwidthUpGb;
    std::optional<double> bandwidthDownGb;

    static AdminSystem fromJson(const nlohmann::ordered_json &json);
};

} // namespace corvane
