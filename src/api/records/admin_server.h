#pragma once

#include <QString>

#include <nlohmann/json.hpp>

#include <optional>

namespace corvane {

// One node of the service's server fleet.
struct AdminServer {
    QString ip;
    QString city;
    // "main", "entry", or anything else for an exit node.
    QString role;
    std::optional<QString> provider;
    std::optional<QString> exitIp;
    // Only nodes with a number can be reconnected.
    std::optional<qint64> nodeId;
    QString status;
    std::optional<QString> message;
    std::optional<QString> xrayVersion;
    std::optional<qint64> pingMs;
    // A fraction: 0.42 is 42 %.
    std::optional<double> load;
    std::optional<double> trafficGb;
    std::optional<QString> added;

    bool healthy() const { return status == QStringLiteral("up") || status == QStringLiteral("connected"); }
    static AdminServer fromJson(const nlohmann::ordered_json &json);
};

} // namespace corvane
