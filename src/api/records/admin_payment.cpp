#include "api/records/admin_payment.h"

#include "api/json_fields.h"
#include "api/records/admin_fields.h"

namespace corvane {

AdminPayment AdminPayment::fromJson(const nlohmann::ordered_json &json)
{
    const auto &object = json::object(json, "payment");
    // Nothing keeps the id, but a payment without one is not a payment.
    json::requiredInteger(object, "id");
    AdminPayment payment;
    payment.email = json::optionalText(object, "email");
    payment.planId = json::requiredText(object, "plan_id");
    payment.amountRub = json::requiredInteger(object, "amount_rub");
    payment.days = json::requiredInteger(object, "days");
    payment.status = json::requiredText(object, "status");
    payment.createdAt = json::requiredMoment(object, "created_at");
    return payment;
}

} // namespace corvane
