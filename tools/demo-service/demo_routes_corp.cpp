// A corporate owner's seats, employees and their devices. Accounts without a
// corporation see none, as the client asks every signed-in account; changes
// are refused to them.

#include "demo_routes.h"
#include "demo_state.h"

#include <QRegularExpression>

#include <algorithm>

namespace corvane {

namespace {

// A null corporation stands for an account without one and yields zeros in the same shape, so the
// client needs no special case.
DemoJson infoAnswer(const DemoCorporation *corporation)
{
    if (!corporation)
        return { { "seats", 0 }, { "employees", 0 }, { "employee_devices", 0 } };
    return { { "seats", corporation->seats }, { "employees", corporation->wards.size() },
        { "employee_devices", corporation->employeeDevices } };
}

// With no corporation the loop is skipped and "result" is an empty array, not null.
DemoJson wardsAnswer(const DemoCorporation *corporation)
{
    DemoJson wards = DemoJson::array();
    if (corporation) {
        for (const DemoWard &ward : corporation->wards) {
            // The device limit is the corporation's and so the same for each ward, while
            // "devices_used" counts the ward's own list. A ward without a status is sent as JSON
            // null.
            wards.push_back({ { "id", ward.id }, { "title", ward.title.toStdString() },
                { "email", ward.email.toStdString() }, { "devices_used", ward.devices.size() },
                { "devices_limit", corporation->employeeDevices }, { "owned", ward.owned },
                { "status", ward.status ? DemoJson(ward.status->toStdString()) : DemoJson(nullptr) } });
        }
    }
    return { { "result", wards } };
}

// Times are stored as numbers and turned into text by isoUtc while the answer is built.
DemoJson devicesAnswer(const DemoWard &ward)
{
    DemoJson devices = DemoJson::array();
    for (const DemoWardDevice &device : ward.devices) {
        devices.push_back({ { "id", device.id }, { "name", device.name.toStdString() },
            { "created_at", isoUtc(device.createdAt) }, { "last_seen", isoUtc(device.lastSeen) } });
    }
    return { { "result", devices } };
}

// Runs `change` on the corporation's ward named by the first capture;
// refuses wards of other corporations. Only owned wards may be switched off
// or removed: any ward's devices may be listed and detached, so the owner
// can free device slots of a ward another administrator manages.
using WardChange = std::function<DemoResponse(DemoCorporation &, DemoWard &, const DemoRequest &, const QStringList &)>;
// Tells onWard whether to insist on an owned ward: management does, devices does not.
enum class WardAccess { devices, management };

// Wraps a change in the checks the ward routes share, in this order: signed in, ward found, ward
// owned if needed. The change then gets references into the live state, so what it writes is kept
// without a further save.
DemoHandler onWard(DemoState &state, WardAccess access, WardChange change)
{
    return whenSignedIn(state,
        [&state, access, change = std::move(change)](
            DemoAccount &account, const DemoRequest &request, const QStringList &captures) {
            DemoCorporation *corporation = state.corporationOf(account.email);
            bool isNumber = false;
            // value(0) gives an empty string when there is no capture, and toLongLong reports
            // failure through isNumber. The flag matters because a failed conversion also returns
            // 0, which would otherwise be looked up as an id.
            const qint64 id = captures.value(0).toLongLong(&isNumber);
            DemoWard *ward = nullptr;
            if (corporation && isNumber) {
                const auto found = std::find_if(corporation->wards.begin(), corporation->wards.end(),
                    [id](const DemoWard &each) { return each.id == id; });
                // Points into the corporation's list, so it holds only until that list is changed.
                ward = found == corporation->wards.end() ? nullptr : &*found;
            }
            // No corporation, an id that is not a number and an id not in this corporation's list
            // end in the same 404, so the answer does not reveal wards of other corporations.
            if (!ward)
                return DemoResponse::detail(404, QStringLiteral("Сотрудник не найден"));
            if (access == WardAccess::management && !ward->owned)
                return DemoResponse::detail(403, QStringLiteral("Этим сотрудником управляет другой администратор"));
            return change(*corporation, *ward, request, captures);
        });
}

// Validates the body, then rejects duplicates, then a full corporation, and appends last, so a
// refused request changes nothing.
DemoResponse addEmployee(DemoCorporation *corporation, const DemoRequest &request)
{
    if (!corporation)
        return DemoResponse::detail(403, QStringLiteral("Нет корпоративного аккаунта"));
    const std::optional<DemoJson> body = request.jsonObject();
    // "name" may be left out but must be text when present; body->value() below would throw on
    // another type.
    const bool wellFormed = body && body->contains("email") && body->at("email").is_string()
        && (!body->contains("name") || body->at("name").is_string());
    if (!wellFormed)
        return DemoResponse::detail(422, QStringLiteral("Ожидается {\"email\": текст, \"name\": текст}"));
    static const QRegularExpression address(QStringLiteral("^[^@\\s]+@[^@\\s]+\\.[^@\\s]+$"));
    const QString email = QString::fromStdString(body->at("email").get<std::string>()).trimmed().toLower();
    if (!address.match(email).hasMatch())
        return DemoResponse::detail(422, QStringLiteral("Неверный адрес почты"));
    // One pass both looks for a duplicate and finds the highest id. Wards 1, 2 and 7 give the new
    // one id 8; an empty list gives 1.
    qint64 lastId = 0;
    for (const DemoWard &ward : std::as_const(corporation->wards)) {
        if (ward.email == email)
            return DemoResponse::detail(409, QStringLiteral("Этот сотрудник уже добавлен"));
        lastId = std::max(lastId, ward.id);
    }
    // Comes after the duplicate check, so adding a known employee to a full corporation reports
    // the duplicate. With 5 seats the fifth ward is accepted and the sixth refused.
    if (corporation->wards.size() >= corporation->seats)
        return DemoResponse::detail(409, QStringLiteral("Все места заняты"));
    const QString name = QString::fromStdString(body->value("name", std::string())).trimmed();
    // The new ward is owned, so its creator passes onWard's management check, and it starts active
    // with no devices.
    corporation->wards.append({ lastId + 1, name, email, true, QStringLiteral("active"), {} });
    return DemoResponse::json({ { "ok", true }, { "id", lastId + 1 } });
}

// Sets the state the caller names rather than toggling, so repeating a request has no further
// effect. A missing or non-boolean "active" is refused and the old status stays.
DemoResponse setActive(DemoWard &ward, const DemoRequest &request)
{
    const std::optional<DemoJson> body = request.jsonObject();
    if (!body || !body->contains("active") || !body->at("active").is_boolean())
        return DemoResponse::detail(422, QStringLiteral("Ожидается {\"active\": true или false}"));
    ward.status = body->at("active").get<bool>() ? QStringLiteral("active") : QStringLiteral("disabled");
    return DemoResponse::ok();
}

// The number of removed entries tells success from failure: an id that is not a number counts as
// zero removed and gets the same 404 as an unknown device.
DemoResponse dropDevice(DemoWard &ward, const QString &deviceId)
{
    bool isNumber = false;
    const qint64 id = deviceId.toLongLong(&isNumber);
    const qsizetype removed
        = isNumber ? ward.devices.removeIf([id](const DemoWardDevice &each) { return each.id == id; }) : 0;
    if (removed == 0)
        return DemoResponse::detail(404, QStringLiteral("Устройство не найдено"));
    return DemoResponse::ok();
}

} // namespace

// Reading routes pass a possibly null corporation on to the answer builders; the routes for a
// single ward go through onWard, which settles that case first.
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
    api.add("POST", QStringLiteral("/corp/employees"),
        whenSignedIn(state, [&state](DemoAccount &account, const DemoRequest &request, const QStringList &) {
            return addEmployee(state.corporationOf(account.email), request);
        }));
    api.add("GET", QStringLiteral("/corp/wards/{}/devices"),
        onWard(state, WardAccess::devices, [](DemoCorporation &, DemoWard &ward, const DemoRequest &, const QStringList &) {
            return DemoResponse::json(devicesAnswer(ward));
        }));
    api.add("DELETE", QStringLiteral("/corp/wards/{}"),
        onWard(state, WardAccess::management, [](DemoCorporation &corporation, DemoWard &ward, const DemoRequest &, const QStringList &) {
            // Copied first because ward refers to an element of the list that removeIf is about to
            // shift and shrink; comparing with ward.id during the removal would read a changing
            // element.
            const qint64 id = ward.id;
            corporation.wards.removeIf([id](const DemoWard &each) { return each.id == id; });
            return DemoResponse::ok();
        }));
    api.add("POST", QStringLiteral("/corp/wards/{}/status"),
        onWard(state, WardAccess::management, [](DemoCorporation &, DemoWard &ward, const DemoRequest &request, const QStringList &) {
            return setActive(ward, request);
        }));
    api.add("DELETE", QStringLiteral("/corp/wards/{}/devices/{}"),
        onWard(state, WardAccess::devices, [](DemoCorporation &, DemoWard &ward, const DemoRequest &, const QStringList &captures) {
            // Capture 0 is the ward, already resolved by onWard; capture 1 is the device.
            return dropDevice(ward, captures.value(1));
        }));
}

} // namespace corvane
