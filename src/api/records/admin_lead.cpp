/*
 * Builds a company's plan request from one JSON object. Every member is required, so a missing or
 * mistyped one rejects the whole lead; a detail the company left out has to arrive as empty text.
 */
#include "api/records/admin_lead.h"

#include "api/json_fields.h"

namespace corvane {

AdminLead AdminLead::fromJson(const nlohmann::ordered_json &json)
{
    const auto &object = json::object(json, "lead");
    AdminLead lead;
    lead.id = json::requiredTruncated(object, "id");
    lead.company = json::requiredText(object, "company");
    lead.inn = json::requiredText(object, "inn");
    lead.contactName = json::requiredText(object, "contact_name");
    lead.email = json::requiredText(object, "email");
    lead.phone = json::requiredText(object, "phone");
    // Cut towards zero, so 3.9 gives 3.
    lead.devices = json::requiredTruncated(object, "devices");
    lead.comment = json::requiredText(object, "comment");
    lead.status = json::requiredText(object, "status");
    lead.createdAt = json::requiredTruncated(object, "created_at");
    return lead;
}

} // namespace corvane
