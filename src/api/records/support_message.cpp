#include "api/records/support_message.h"

#include "api/json_fields.h"
#include "api/support_dt.h"

namespace corvane {

SupportMessage SupportMessage::fromJson(const Json &json, const QDateTime &receivedAt)
{
    const auto &object = json::object(json, "message");
    // Not kept, but a message without it is not one the service sent.
    json::requiredReal(object, "id");
    SupportMessage message;
    message.fromAdmin = json::isTrue(object, "from_admin");
    message.author = json::textOr(object, "author", QString());
    message.text = json::textOr(object, "text", QString());
    message.image = json::optionalText(object, "image");
    message.createdAt = parseSupportTime(object, "created_at", receivedAt);
    return message;
}

} // namespace corvane
