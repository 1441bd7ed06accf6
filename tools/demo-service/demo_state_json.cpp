// The state file format: the seed a run starts from and the state it saves.

#include "demo_admin_records_json.h"
#include "demo_state.h"
#include "demo_state_reader.h"

namespace corvane {

namespace {

DemoDevice readDevice(const DemoStateReader &json)
{
    // The values fill DemoDevice in the order its fields are declared. Reordering the struct could
    // swap id and name without an error, since both are texts. A missing last_seen reads as 0, and
    // so does a missing number, which numberDevices later replaces.
    return { json.text("id"), json.text("name"), json.instant("last_seen").value_or(0), json.integerOr("number", 0),
        json.optionalText("app_version"), json.optionalText("model") };
}

DemoAccount readAccount(const DemoStateReader &json)
{
    DemoAccount account;
    account.id = json.integer("id");
    account.email = json.text("email");
    account.status = json.text("status");
    // Null or absent means no expiry, and statusAt then never turns the account into "expired".
    account.expireAt = json.instant("expire");
    account.isAdmin = json.flagOr("is_admin", false);
    // A missing created_at becomes the moment of loading, where a device's last_seen falls back to
    // 0.
    account.createdAt = json.instant("created_at").value_or(json.now());
    account.devicesLimit = json.integer("devices_limit");
    // None is kept apart from 0 here: deviceLimit uses the plan's limit for none, but an override
    // of 0 is in force as 0.
    account.devicesOverride = json.optionalInteger("devices_override");
    account.telegramId = json.optionalInteger("telegram_id");
    account.usedTraffic = json.integerOr("used_traffic", 0);
    account.autorenew = json.flagOr("autorenew", false);
    account.subscriptionToken = json.text("sub_token");
    // accountJson writes an empty code as null, and textOr turns that null back into an empty
    // text.
    account.fixedCode = json.textOr("fixed_code", {});
    account.devices = json.records<DemoDevice>("devices", readDevice);
    account.referral = json.anyObject("referral");
    return account;
}

DemoSession readSession(const DemoStateReader &json)
{
    return { json.text("token"), json.text("email"), json.text("device_id") };
}

DemoPendingCode readCode(const DemoStateReader &json)
{
    // A code without an expiry gets 0, the start of 1970. The failure count is an int, so the
    // 64-bit number from the file needs the cast: a braced list refuses to narrow it silently.
    return { json.text("email"), json.text("code"), json.instant("expire").value_or(0),
        static_cast<int>(json.integerOr("failures", 0)) };
}

DemoMessage readMessage(const DemoStateReader &json)
{
    // Only the id is required; a message with a picture and no text reads as an empty text plus an
    // image name.
    return { json.integer("id"), json.flagOr("from_admin", false), json.textOr("author", {}), json.textOr("text", {}),
        json.optionalText("image"), json.instant("created_at").value_or(0) };
}

DemoTicket readTicket(const DemoStateReader &json)
{
    // Each message is read under its own place, so a bad id is reported as, for example,
    // "tickets[0].messages[2].id: expected a whole number".
    return { json.integer("id"), json.text("email"), json.text("subject"), json.text("status"),
        json.integerOr("unread", 0), json.instant("updated_at").value_or(0),
        json.records<DemoMessage>("messages", readMessage), json.anyObject("diagnostics") };
}

DemoWardDevice readWardDevice(const DemoStateReader &json)
{
    return { json.integer("id"), json.text("name"), json.instant("created_at").value_or(0),
        json.instant("last_seen").value_or(0) };
}

DemoWard readWard(const DemoStateReader &json)
{
    return { json.integer("id"), json.text("title"), json.text("email"), json.flagOr("owned", false),
        json.optionalText("status"), json.records<DemoWardDevice>("devices", readWardDevice) };
}

DemoCorporation readCorporation(const DemoStateReader &json)
{
    // Seats and employee devices have no fallback, so a corporation without either stops the load;
    // a missing wards list reads as empty.
    return { json.text("owner"), json.integer("seats"), json.integer("employee_devices"),
        json.records<DemoWard>("wards", readWard) };
}

DemoServers readServers(const DemoStateReader &json)
{
    return { json.texts("subscription"), json.texts("hysteria"),
        json.records<DemoLoad>("loads", [](const DemoStateReader &load) {
            // number() takes whole numbers too, so a load may be written as 1 or 0.5.
            return DemoLoad { load.text("host"), load.number("load") };
        }) };
}

// A seed may leave device numbers out; every device needs one to be unlinked.
void numberDevices(DemoState &state)
{
    // nextDeviceNumber scans all accounts again for each device it numbers, so it sees the numbers
    // just given here. Devices numbered 0, 5 and 0 end up as 6, 5 and 7: positive numbers already
    // in the file stay, even when they come later in the list.
    for (DemoAccount &account : state.accounts) {
        for (DemoDevice &device : account.devices) {
            if (device.number <= 0)
                device.number = state.nextDeviceNumber();
        }
    }
}

DemoJson accountJson(const DemoAccount &account)
{
    // The keys must match those readAccount asks for, or a saved state won't load again as it was.
    // An optional without a value is written as null, which the reader treats like an absent key.
    // An empty fixed_code is written as null too.
    return {
        { "id", account.id },
        { "email", account.email.toStdString() },
        { "status", account.status.toStdString() },
        { "expire", optionalJson(account.expireAt) },
        { "is_admin", account.isAdmin },
        { "created_at", account.createdAt },
        { "devices_limit", account.devicesLimit },
        { "devices_override", optionalJson(account.devicesOverride) },
        { "telegram_id", optionalJson(account.telegramId) },
        { "used_traffic", account.usedTraffic },
        { "autorenew", account.autorenew },
        { "sub_token", account.subscriptionToken.toStdString() },
        { "fixed_code", account.fixedCode.isEmpty() ? DemoJson(nullptr) : DemoJson(account.fixedCode.toStdString()) },
        { "devices",
            recordsJson<DemoDevice>(account.devices,
                [](const DemoDevice &device) -> DemoJson {
                    // The DemoJson return type is what lets this braced list of name and value
                    // pairs become a JSON object.
                    return { { "id", device.id.toStdString() }, { "name", device.name.toStdString() },
                        { "last_seen", device.lastSeen }, { "number", device.number },
                        { "app_version", optionalTextJson(device.appVersion) },
                        { "model", optionalTextJson(device.model) } };
                }) },
        { "referral", account.referral },
    };
}

DemoJson corporationJson(const DemoCorporation &corporation)
{
    return {
        { "owner", corporation.ownerEmail.toStdString() },
        { "seats", corporation.seats },
        { "employee_devices", corporation.employeeDevices },
        { "wards",
            recordsJson<DemoWard>(corporation.wards,
                [](const DemoWard &ward) -> DemoJson {
                    return { { "id", ward.id }, { "title", ward.title.toStdString() },
                        { "email", ward.email.toStdString() }, { "owned", ward.owned },
                        { "status", optionalTextJson(ward.status) },
                        { "devices",
                            recordsJson<DemoWardDevice>(ward.devices, [](const DemoWardDevice &device) -> DemoJson {
                                return { { "id", device.id }, { "name", device.name.toStdString() },
                                    { "created_at", device.createdAt }, { "last_seen", device.lastSeen } };
                            }) } };
                }) },
    };
}

DemoJson ticketJson(const DemoTicket &ticket)
{
    return { { "id", ticket.id }, { "email", ticket.email.toStdString() }, { "subject", ticket.subject.toStdString() },
        { "status", ticket.status.toStdString() }, { "unread", ticket.unread }, { "updated_at", ticket.updatedAt },
        { "messages",
            recordsJson<DemoMessage>(ticket.messages,
                [](const DemoMessage &message) -> DemoJson {
                    return { { "id", message.id }, { "from_admin", message.fromAdmin },
                        { "author", message.author.toStdString() }, { "text", message.text.toStdString() },
                        { "image", optionalTextJson(message.image) }, { "created_at", message.createdAt } };
                }) },
        { "diagnostics", ticket.diagnostics } };
}

DemoJson filesJson(const QMap<QString, QByteArray> &files)
{
    DemoJson result = DemoJson::object();
    // JSON texts must be valid UTF-8, which picture bytes are not in general, so they travel as
    // Base64. DemoStateReader::files decodes them.
    for (auto it = files.begin(); it != files.end(); ++it)
        result[it.key().toStdString()] = it.value().toBase64().toStdString();
    return result;
}

} // namespace

DemoState DemoState::fromJson(const DemoJson &json, qint64 now)
{
    // The root has an empty place, so its keys are named plainly in errors: "domains", not
    // ".domains".
    const DemoStateReader root(json, {}, now);
    DemoState state;
    state.domains = root.texts("domains");
    // texts() reads a missing list as empty, so this also catches a seed without domains.
    if (state.domains.size() != 3)
        throw DemoStateError("domains: expected exactly three names, the primary first");
    state.subscriptionHost = root.text("subscription_host");
    state.probes = root.records<DemoProbe>("probes", [](const DemoStateReader &probe) {
        return DemoProbe { probe.text("host"), probe.text("path") };
    });
    // trial, update and servers must be present as objects, but the lists inside servers may be
    // left out.
    const DemoStateReader trial = root.object("trial");
    state.trial = { trial.integer("days"), trial.integer("devices_limit") };
    const DemoStateReader update = root.object("update");
    state.update = { update.integer("build"), update.textOr("version", {}) };
    // Null or absent leaves the announcement as none; once the object is there, all three of its
    // values are required.
    if (const std::optional<DemoStateReader> announcement = root.optionalObject("announcement"))
        state.announcement
            = DemoAnnouncement { announcement->integer("id"), announcement->text("title"), announcement->text("body") };
    state.servers = readServers(root.object("servers"));
    // The callbacks throw on the first bad value, so the load ends there and no half-read state
    // reaches the caller.
    state.accounts = root.records<DemoAccount>("accounts", readAccount);
    state.sessions = root.records<DemoSession>("sessions", readSession);
    state.codes = root.records<DemoPendingCode>("codes", readCode);
    state.tickets = root.records<DemoTicket>("tickets", readTicket);
    state.supportFiles = root.files("support_files");
    state.corporations = root.records<DemoCorporation>("corporations", readCorporation);
    if (const std::optional<DemoStateReader> admin = root.optionalObject("admin"))
        state.admin = readAdminRecords(*admin);
    // Runs after all accounts are read, because a new number must be above those of every account.
    numberDevices(state);
    return state;
}

DemoJson DemoState::toJson() const
{
    DemoJson announcementJson = nullptr;
    if (announcement)
        announcementJson = { { "id", announcement->id }, { "title", announcement->title.toStdString() },
            { "body", announcement->body.toStdString() } };
    // Top-level keys have to match fromJson. An expiry seeded as {"days": 30} is saved as a fixed
    // instant, so it doesn't move when a later run loads the file.
    return {
        { "domains", textsJson(domains) },
        { "subscription_host", subscriptionHost.toStdString() },
        { "probes",
            recordsJson<DemoProbe>(probes,
                [](const DemoProbe &probe) -> DemoJson {
                    return { { "host", probe.host.toStdString() }, { "path", probe.path.toStdString() } };
                }) },
        { "trial", { { "days", trial.days }, { "devices_limit", trial.devicesLimit } } },
        { "update", { { "build", update.build }, { "version", update.version.toStdString() } } },
        { "announcement", announcementJson },
        { "servers",
            { { "subscription", textsJson(servers.subscription) }, { "hysteria", textsJson(servers.hysteria) },
                { "loads",
                    recordsJson<DemoLoad>(servers.loads,
                        [](const DemoLoad &load) -> DemoJson {
                            return { { "host", load.host.toStdString() }, { "load", load.load } };
                        }) } } },
        { "accounts", recordsJson<DemoAccount>(accounts, accountJson) },
        { "sessions",
            recordsJson<DemoSession>(sessions,
                [](const DemoSession &session) -> DemoJson {
                    return { { "token", session.token.toStdString() }, { "email", session.email.toStdString() },
                        { "device_id", session.deviceId.toStdString() } };
                }) },
        { "codes",
            recordsJson<DemoPendingCode>(codes,
                [](const DemoPendingCode &code) -> DemoJson {
                    // The key for expiresAt is "expire", as in readCode; the count of failures is
                    // saved with it, so a restart from the saved state doesn't reset it.
                    return { { "email", code.email.toStdString() }, { "code", code.code.toStdString() },
                        { "expire", code.expiresAt }, { "failures", code.failures } };
                }) },
        { "tickets", recordsJson<DemoTicket>(tickets, ticketJson) },
        { "support_files", filesJson(supportFiles) },
        { "corporations", recordsJson<DemoCorporation>(corporations, corporationJson) },
        { "admin", adminRecordsJson(admin) },
    };
}

} // namespace corvane
