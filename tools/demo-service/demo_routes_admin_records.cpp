// The staff's lists: payments, consents, companies' requests and the fleet,
// with the two changes the panel makes to them.

#include "demo_admin_records_json.h"
#include "demo_routes.h"
#include "demo_state.h"

#include <algorithm>

namespace corvane {

namespace {

// Serves the staff's record lists and makes two edits to them in place. The reading routes pass a
// list and its JSON writer to listAnswer; payments are sorted and consents filtered on the way,
// both in copies. The editing routes parse the captured id with numberIn, find the record in the
// stored list and change it there, so the next read shows the change. The statuses below are both
// the check for a lead's new status and the text of its refusal.
const QStringList leadStatuses { QStringLiteral("new"), QStringLiteral("in_work"), QStringLiteral("done") };

template<typename T> DemoResponse listAnswer(const QList<T> &records, DemoJson (*write)(const T &))
{
    // Starts as an array, because a default DemoJson is null and an empty list must still answer
    // [].
    DemoJson list = DemoJson::array();
    for (const T &record : records)
        list.push_back(write(record));
    return DemoResponse::json({ { "result", list } });
}

// Takes the list by value, so sorting leaves the stored order alone. Payments of the same second
// keep their stored order.
QList<DemoPayment> newestFirst(QList<DemoPayment> payments)
{
    std::stable_sort(payments.begin(), payments.end(),
        [](const DemoPayment &a, const DemoPayment &b) { return a.createdAt > b.createdAt; });
    return payments;
}

// An empty filter keeps all records; otherwise any part of the address matches, in either case, so
// "shop" finds "MyShop".
QList<DemoConsent> consentsMatching(const QList<DemoConsent> &consents, const QString &email)
{
    QList<DemoConsent> found;
    for (const DemoConsent &consent : consents) {
        if (email.isEmpty() || consent.email.contains(email, Qt::CaseInsensitive))
            found.append(consent);
    }
    return found;
}

// None keeps bad text apart from a real 0, which toLongLong also returns on failure: "12" gives
// 12, "12a" and "" give none.
std::optional<qint64> numberIn(const QString &text)
{
    bool ok = false;
    const qint64 number = text.toLongLong(&ok);
    return ok ? std::optional(number) : std::nullopt;
}

DemoResponse setLeadStatus(QList<DemoLead> &leads, const QString &id, const DemoRequest &request)
{
    const std::optional<qint64> number = numberIn(id);
    // An id that is not a number matches no lead and so ends in the same 404 as an unknown one.
    const auto lead
        = std::find_if(leads.begin(), leads.end(), [&](const DemoLead &each) { return number && each.id == *number; });
    if (lead == leads.end())
        return DemoResponse::detail(404, QStringLiteral("Заявка не найдена"));
    const std::optional<DemoJson> body = request.jsonObject();
    // A missing body and a missing key both become null, which the string check below refuses with
    // 422.
    const DemoJson status = body ? body->value("status", DemoJson()) : DemoJson();
    // The type is tested first, since get<std::string>() throws on a value that is not a string.
    if (!status.is_string() || !leadStatuses.contains(QString::fromStdString(status.get<std::string>())))
        return DemoResponse::detail(422, QStringLiteral("Статус: %1").arg(leadStatuses.join(QStringLiteral(", "))));
    lead->status = QString::fromStdString(status.get<std::string>());
    return DemoResponse::ok();
}

// The demo's nodes come back at once; a real one takes its time.
DemoResponse reconnect(QList<DemoNode> &fleet, const QString &id)
{
    const std::optional<qint64> number = numberIn(id);
    const auto node = std::find_if(
        fleet.begin(), fleet.end(), [&](const DemoNode &each) { return number && each.nodeId == number; });
    if (node == fleet.end())
        return DemoResponse::detail(404, QStringLiteral("Сервер не найден"));
    node->status = QStringLiteral("connected");
    // Cleared along with the status, so a connected node does not keep the text of its former
    // state.
    node->message.reset();
    return DemoResponse::ok();
}

} // namespace

void addAdminRecordRoutes(DemoRouter &api, DemoContext &context)
{
    DemoState &state = context.state;
    DemoAdminRecords &admin = state.admin;
    api.add("GET", QStringLiteral("/admin/payments"),
        whenStaff(state, [&admin](DemoAccount &, const DemoRequest &, const QStringList &) {
            return listAnswer<DemoPayment>(newestFirst(admin.payments), paymentJson);
        }));
    api.add("GET", QStringLiteral("/admin/consents"),
        whenStaff(state, [&admin](DemoAccount &, const DemoRequest &request, const QStringList &) {
            // Trimmed, so a filter of spaces alone lists everything.
            const QString email = request.formValue(QStringLiteral("email")).trimmed();
            return listAnswer<DemoConsent>(consentsMatching(admin.consents, email), consentJson);
        }));
    api.add("GET", QStringLiteral("/admin/leads"),
        whenStaff(state, [&admin](DemoAccount &, const DemoRequest &, const QStringList &) {
            return listAnswer<DemoLead>(admin.leads, leadJson);
        }));
    api.add("POST", QStringLiteral("/admin/leads/{}/status"),
        whenStaff(state, [&admin](DemoAccount &, const DemoRequest &request, const QStringList &captures) {
            return setLeadStatus(admin.leads, captures.value(0), request);
        }));
    api.add("GET", QStringLiteral("/admin/servers"),
        whenStaff(state, [&admin](DemoAccount &, const DemoRequest &, const QStringList &) {
            return listAnswer<DemoNode>(admin.fleet, nodeJson);
        }));
    api.add("POST", QStringLiteral("/admin/servers/{}/reconnect"),
        whenStaff(state, [&admin](DemoAccount &, const DemoRequest &, const QStringList &captures) {
            return reconnect(admin.fleet, captures.value(0));
        }));
}

} // namespace corvane
