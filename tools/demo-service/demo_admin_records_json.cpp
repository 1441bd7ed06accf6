/*
 * Converts the staff panel's records between the demo state's JSON and their structs, in both
 * directions. Reading starts at readAdminRecords, which hands each section to a small reader for
 * one record; writing starts at adminRecordsJson, which mirrors it with one writer per record
 * type. The key names are the only link between the two sides, so a key renamed in a reader must
 * be renamed in its writer as well. The code keeps no state of its own.
 */
#include "demo_admin_records_json.h"

namespace corvane {

namespace {

// The values fill DemoSystem by position, so they must follow the order of its fields. Swapping
// two of the doubles would still compile and would show, say, the used memory as the total.
DemoSystem readSystem(const DemoStateReader &json)
{
    return { json.number("load_1m"), json.number("mem_used_gb"), json.number("mem_total_gb"),
        json.number("disk_used_gb"), json.number("disk_total_gb"), json.optionalText("xray_version"),
        json.optionalNumber("bandwidth_up_gb"), json.optionalNumber("bandwidth_down_gb") };
}

// The plain device count is optional because some plans have none. A payment without a creation
// time gets the reader's current time, so it appears as just made.
DemoPayment readPayment(const DemoStateReader &json)
{
    return { json.integer("id"), json.text("email"), json.text("plan_id"), json.integer("amount_rub"),
        json.integer("days"), json.optionalInteger("devices"), json.text("status"),
        json.instant("created_at").value_or(json.now()) };
}

// Consent that is not stated counts as not granted.
DemoConsent readConsent(const DemoStateReader &json)
{
    return { json.text("email"), json.text("kind"), json.flagOr("granted", false), json.text("doc_version"),
        json.optionalText("source"), json.optionalText("ip"), json.instant("created_at").value_or(json.now()) };
}

// The tax number, phone, device count and comment may be left out and become empty or zero; the
// other fields are read without a fallback here, except the creation time, which falls back to
// now.
DemoLead readLead(const DemoStateReader &json)
{
    return { json.integer("id"), json.text("company"), json.textOr("inn", {}), json.text("contact_name"),
        json.text("email"), json.textOr("phone", {}), json.integerOr("devices", 0), json.textOr("comment", {}),
        json.text("status"), json.instant("created_at").value_or(json.now()) };
}

// Thirteen values are matched to DemoNode by position, many of them of the same type, so a field
// added in the middle of the struct must be added at the same place here.
DemoNode readNode(const DemoStateReader &json)
{
    return { json.text("ip"), json.text("city"), json.text("role"), json.optionalText("provider"),
        json.optionalText("exit_ip"), json.optionalInteger("node_id"), json.text("status"),
        json.optionalText("message"), json.optionalText("xray_version"), json.optionalInteger("ping_ms"),
        json.optionalNumber("load"), json.optionalNumber("traffic_gb"), json.optionalText("added") };
}

// A missing email becomes empty, which stands for an installation nobody has signed in on. The two
// times fall back separately: with only created_at given, last_seen alone becomes the current
// time.
DemoInstall readInstall(const DemoStateReader &json)
{
    return { json.text("device_id"), json.textOr("email", {}), json.text("platform"), json.text("version"),
        json.text("os"), json.instant("created_at").value_or(json.now()),
        json.instant("last_seen").value_or(json.now()) };
}

// Local to this file, unlike the other writers, which are visible outside it.
DemoJson installJson(const DemoInstall &install)
{
    return { { "device_id", install.deviceId.toStdString() }, { "email", install.email.toStdString() },
        { "platform", install.platform.toStdString() }, { "version", install.version.toStdString() },
        { "os", install.os.toStdString() }, { "created_at", install.createdAt }, { "last_seen", install.lastSeen } };
}

} // namespace

DemoJson systemJson(const DemoSystem &system)
{
    // Each inner pair starts with a string, which is what makes the JSON library build an object
    // from these braces and not an array. An element that breaks this pattern would turn the whole
    // result into an array.
    return { { "load_1m", system.load1m }, { "mem_used_gb", system.memUsedGb }, { "mem_total_gb", system.memTotalGb },
        { "disk_used_gb", system.diskUsedGb }, { "disk_total_gb", system.diskTotalGb },
        { "xray_version", optionalTextJson(system.xrayVersion) },
        { "bandwidth_up_gb", optionalJson(system.bandwidthUpGb) },
        { "bandwidth_down_gb", optionalJson(system.bandwidthDownGb) } };
}

// Fields that were missing when read are written with their defaults, so a lead read without a
// phone comes out with an empty one.
DemoJson leadJson(const DemoLead &lead)
{
    return { { "id", lead.id }, { "company", lead.company.toStdString() }, { "inn", lead.inn.toStdString() },
        { "contact_name", lead.contactName.toStdString() }, { "email", lead.email.toStdString() },
        { "phone", lead.phone.toStdString() }, { "devices", lead.devices }, { "comment", lead.comment.toStdString() },
        { "status", lead.status.toStdString() }, { "created_at", lead.createdAt } };
}

// Source and address go through the optional helper, which keeps "not recorded" from being mixed
// up with an empty text.
DemoJson consentJson(const DemoConsent &consent)
{
    return { { "email", consent.email.toStdString() }, { "kind", consent.kind.toStdString() },
        { "granted", consent.granted }, { "doc_version", consent.docVersion.toStdString() },
        { "source", optionalTextJson(consent.source) }, { "ip", optionalTextJson(consent.ip) },
        { "created_at", consent.createdAt } };
}

// The creation time is written as the resolved number of seconds, so a time filled in on reading
// is stored as if it had been given.
DemoJson paymentJson(const DemoPayment &payment)
{
    return { { "id", payment.id }, { "email", payment.email.toStdString() },
        { "plan_id", payment.planId.toStdString() }, { "amount_rub", payment.amountRub }, { "days", payment.days },
        { "devices", optionalJson(payment.devices) }, { "status", payment.status.toStdString() },
        { "created_at", payment.createdAt } };
}

// Number, text and time fields that a node may lack all go through the optional helpers; address,
// city, role and status are written directly.
DemoJson nodeJson(const DemoNode &node)
{
    return { { "ip", node.ip.toStdString() }, { "city", node.city.toStdString() }, { "role", node.role.toStdString() },
        { "provider", optionalTextJson(node.provider) }, { "exit_ip", optionalTextJson(node.exitIp) },
        { "node_id", optionalJson(node.nodeId) }, { "status", node.status.toStdString() },
        { "message", optionalTextJson(node.message) }, { "xray_version", optionalTextJson(node.xrayVersion) },
        { "ping_ms", optionalJson(node.pingMs) }, { "load", optionalJson(node.load) },
        { "traffic_gb", optionalJson(node.trafficGb) }, { "added", optionalTextJson(node.added) } };
}

DemoAdminRecords readAdminRecords(const DemoStateReader &json)
{
    // Each list is read independently of the others, and the records refer to accounts by email
    // only; nothing here checks that such an account exists.
    DemoAdminRecords records;
    records.system = readSystem(json.object("system"));
    records.payments = json.records<DemoPayment>("payments", readPayment);
    records.consents = json.records<DemoConsent>("consents", readConsent);
    records.leads = json.records<DemoLead>("leads", readLead);
    records.fleet = json.records<DemoNode>("fleet", readNode);
    records.installs = json.records<DemoInstall>("installs", readInstall);
    return records;
}

DemoJson adminRecordsJson(const DemoAdminRecords &records)
{
    // The section names must stay equal to those in readAdminRecords, otherwise a saved state
    // would not be read back in full.
    return { { "system", systemJson(records.system) },
        { "payments", recordsJson<DemoPayment>(records.payments, paymentJson) },
        { "consents", recordsJson<DemoConsent>(records.consents, consentJson) },
        { "leads", recordsJson<DemoLead>(records.leads, leadJson) },
        { "fleet", recordsJson<DemoNode>(records.fleet, nodeJson) },
        { "installs", recordsJson<DemoInstall>(records.installs, installJson) } };
}

} // namespace corvane
