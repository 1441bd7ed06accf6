// A corporate owner's seats and employees. Accounts without a corporation
// see none, as the client asks every signed-in account.

#include "demo_routes.h"
#include "demo_state.h"

namespace corvane {

namespace {

DemoJson infoAnswer(const DemoCorporation *corporation)
{
    if (!corporation)
        return { { "seats", 0 }, { "employees", 0 }, { "employee_devices", 0 } };
    return { { "seats", corporation->seats }, { "employees", corporation->wards.size() },
        { "employee_devices", corporation->employeeDevices } };
}

DemoJson wardsAnswer(const DemoCorporation *corporation)
{
    DemoJson wards = DemoJson::array();
    if (corporation) {
        for (const DemoWard &ward : corporation->wards) {
            wards.push_back({ { "id", ward.id }, { "title", ward.title.toStdString() },
                { "email", ward.email.toStdString() }, { "devices_used", ward.devicesUsed },
                { "devices_limit", corporation->employeeDevices }, { "owned", ward.owned },
                { "status", ward.status ? DemoJson(ward.status->toStdString()) : DemoJson(nullptr) } });
        }
    }
    return { { "result", wards } };
}

} // namespace

void addCorpRoutes(DemoRouter &api, DemoContext &context)
{
    DemoState &state = context.state;
    api.add("GET", QStringLiteral("/corp/info"),
        whenSignedIn(state, [&state](DemoAccount &account, const DemoRequest &, const QStringList &) {
            return DemoResponse::json(infoAnswer(state.corporationOf(account.email)));
        }));
    api.add("GET", QStringLiteral("/corp/wards"),
        whenSignedIn(state, [&state](DemoAccount &account, const DemoRequest &, const QStringList &) {
            return DemoResponse::json(wardsAnswer(state.corporationOf(account.email)));
        }));
}

} // namespace corvane
