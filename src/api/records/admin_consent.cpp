/*
 * Turns one consent entry of the service's JSON into a record. A missing email, kind or document
 * version fails the read, while source and ip stay empty when absent or null.
 */
#include "api/records/admin_consent.h"

#include "api/json_fields.h"
#include "api/records/admin_fields.h"

namespace corvane {

AdminConsent AdminConsent::fromJson(const nlohmann::ordered_json &json)
{
    // Input that is not an object is reported under "consent"; a bad text field is reported under
    // its own key.
    const auto &object = json::object(json, "consent");
    AdminConsent consent;
    consent.email = json::requiredText(object, "email");
    consent.kind = json::requiredText(object, "kind");
    consent.granted = json::requiredBoolean(object, "granted");
    consent.docVersion = json::requiredText(object, "doc_version");
    consent.source = json::optionalText(object, "source");
    consent.ip = json::optionalText(object, "ip");
    consent.createdAt = json::optionalTruncated(object, "created_at");
    return consent;
}

} // namespace corvane
