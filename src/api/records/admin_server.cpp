/*
 * Reads one server of the fleet from JSON. Only the address, city, role and status must be there;
 * the rest may be null or absent and then stays none, so that a missing ping or load is not
 * mistaken for a measured 0.
 */
#include "api/records/admin_server.h"

#include "api/json_fields.h"
#include "api/records/admin_fields.h"

namespace corvane {

AdminServer AdminServer::fromJson(const nlohmann::ordered_json &json)
{
    const auto &object = json::object(json, "server");
    AdminServer server;
    server.ip = json::requiredText(object, "ip");
    server.city = json::requiredText(object, "city");
    server.role = json::requiredText(object, "role");
    server.provider = json::optionalText(object, "provider");
    server.exitIp = json::optionalText(object, "exit_ip");
    // Optional loosens presence, not type: null or absent gives none, but a value that is not a
    // number still throws.
    server.nodeId = json::optionalTruncated(object, "node_id");
    server.status = json::requiredText(object, "status");
    server.message = json::optionalText(object, "message");
    server.xrayVersion = json::optionalText(object, "xray_version");
    server.pingMs = json::optionalTruncated(object, "ping_ms");
    server.load = json::optionalReal(object, "load");
    server.trafficGb = json::optionalReal(object, "traffic_gb");
    server.added = json::optionalText(object, "added");
    return server;
}

} // namespace corvane
