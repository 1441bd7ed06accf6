/*
 * Turns three JSON objects about the service into plain records: a chart day, the service-wide
 * counters and the server's state. Each reader first makes sure it was given an object, then reads
 * member by member; a required one that is missing or mistyped throws, so no half-filled record
 * comes out. Two members are read only for that check and their values dropped.
 */
#include "api/records/admin_overview.h"

#include "api/json_fields.h"
#include "api/records/admin_fields.h"

namespace corvane {

AdminDay AdminDay::fromJson(const nlohmann::ordered_json &json)
{
    const auto &object = json::object(json, "day");
    AdminDay day;
    day.day = json::requiredText(object, "day");
    day.signups = json::requiredTruncated(object, "signups");
    // Never shown, but an answer without it is not the chart we know.
    json::requiredReal(object, "payments");
    // Cut to a whole number, so 99.9 gives 99.
    day.revenueRub = json::requiredTruncated(object, "revenue_rub");
    return day;
}

AdminStats AdminStats::fromJson(const nlohmann::ordered_json &json)
{
    const auto &object = json::object(json, "stats");
    AdminStats stats;
    stats.usersTotal = json::requiredInteger(object, "users_total");
    // The one counter here with a fallback: an answer without it is still accepted and gives 0.
    stats.usersPaid = json::truncatedOr(object, "users_paid", 0);
    stats.usersActive = json::requiredInteger(object, "users_active");
    stats.usersOnline24h = json::requiredInteger(object, "users_online_24h");
    stats.newUsers7d = json::requiredInteger(object, "new_users_7d");
    stats.trafficTotalGb = json::requiredReal(object, "traffic_total_gb");
    // Checked and dropped, as "payments" is in AdminDay.
    json::requiredInteger(object, "payments_succeeded");
    stats.revenueRub = json::requiredInteger(object, "revenue_rub");
    stats.revenue30dRub = json::requiredInteger(object, "revenue_30d_rub");
    return stats;
}

AdminSystem AdminSystem::fromJson(const nlohmann::ordered_json &json)
{
    const auto &object = json::object(json, "system");
    AdminSystem system;
    system.load1m = json::requiredReal(object, "load_1m");
    system.memUsedGb = json::requiredReal(object, "mem_used_gb");
    system.memTotalGb = json::requiredReal(object, "mem_total_gb");
    system.diskUsedGb = json::requiredReal(object, "disk_used_gb");
    system.diskTotalGb = json::requiredReal(object, "disk_total_gb");
    // From here on a value may be missing, and none is kept apart from a real 0 so that unknown
    // does not look like no traffic.
    system.xrayVersion = json::optionalText(object, "xray_version");
    system.bandwidthUpGb = json::optionalReal(object, "bandwidth_up_gb");
    system.bandwidthDownGb = json::optionalReal(object, "bandwidth_down_gb");
    return system;
}

} // namespace corvane
