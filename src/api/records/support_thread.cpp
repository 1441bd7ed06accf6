/*
 * Assembles a ticket, its messages and the facts sent with them from one answer. The ticket and
 * messages are read by their own fromJson, all given the same receivedAt, so unreadable dates in
 * one answer fall back to one moment.
 */
#include "api/records/support_thread.h"

#include "api/json_fields.h"
#include "api/records/support_list.h"

namespace corvane {

namespace {

// The object under `key`, or none when it is null or absent.
std::optional<Json> optionalObject(const Json &object, const char *key)
{
    const auto member = object.find(key);
    if (member == object.end() || member->is_null())
        return std::nullopt;
    return json::object(*member, key);
}

} // namespace

SupportThread SupportThread::fromJson(const Json &json, const QDateTime &receivedAt)
{
    const auto &object = json::object(json, "thread");
    const auto ticket = object.find("ticket");
    // Absence is caught here, as there is no value to pass on; a null ticket is refused by
    // SupportTicket::fromJson.
    if (ticket == object.end())
        json::malformed("ticket");
    SupportThread thread;
    thread.ticket = SupportTicket::fromJson(*ticket, receivedAt);
    for (const Json &message : supportObjects(object, "messages"))
        thread.messages.append(SupportMessage::fromJson(message, receivedAt));
    // Json::object() makes an empty JSON object, unlike json::object, which checks a given value.
    thread.diagnostics = optionalObject(object, "diagnostics").value_or(Json::object());
    thread.user = optionalObject(object, "user");
    return thread;
}

} // namespace corvane
