// The state file format: the seed a run starts from and the state it saves.

#include "demo_state.h"

#include <functional>

namespace corvane {

namespace {

// Walks one JSON object and names the place of a bad value in its error,
// so a broken seed says where it is broken.
class Reader {
public:
    Reader(const DemoJson &json, QString where, qint64 now)
        : m_json(json)
        , m_where(std::move(where))
        , m_now(now)
    {
        if (!m_json.is_object())
            fail(m_where, "an object");
    }

    QString text(const char *key) const { return QString::fromStdString(value(key, &DemoJson::is_string, "a text")); }

    std::optional<QString> optionalText(const char *key) const
    {
        if (isNull(key))
            return std::nullopt;
        return text(key);
    }

    QString textOr(const char *key, const QString &fallback) const { return optionalText(key).value_or(fallback); }

    qint64 integer(const char *key) const
    {
        return value(key, &DemoJson::is_number_integer, "a whole number").template get<qint64>();
    }

    qint64 integerOr(const char *key, qint64 fallback) const { return isNull(key) ? fallback : integer(key); }

    double number(const char *key) const { return value(key, &DemoJson::is_number, "a number").template get<double>(); }

    bool flagOr(const char *key, bool fallback) const
    {
        return isNull(key) ? fallback : value(key, &DemoJson::is_boolean, "true or false").template get<bool>();
    }

    // Absolute seconds, or {"days": d, "hours": h, "minutes": m} from now
    // (any of them, negative for the past); null or absent is none.
    std::optional<qint64> instant(const char *key) const
    {
        if (isNull(key))
            return std::nullopt;
        const DemoJson &found = m_json.at(key);
        if (found.is_number_integer())
            return found.get<qint64>();
        const Reader offset = object(key);
        return m_now + offset.integerOr("days", 0) * 86400 + offset.integerOr("hours", 0) * 3600
            + offset.integerOr("minutes", 0) * 60;
    }

    // Any JSON object, kept as it is; null or absent reads as an empty one.
    DemoJson anyObject(const char *key) const
    {
        return isNull(key) ? DemoJson::object() : value(key, &DemoJson::is_object, "an object");
    }

    // Base64 texts by name, decoded.
    QMap<QString, QByteArray> files(const char *key) const
    {
        QMap<QString, QByteArray> result;
        const DemoJson named = anyObject(key);
        for (const auto &[name, content] : named.items()) {
            const auto decoded = content.is_string()
                ? QByteArray::fromBase64Encoding(
                    QByteArray::fromStdString(content.get<std::string>()), QByteArray::AbortOnBase64DecodingErrors)
                : QByteArray::FromBase64Result {};
            if (!content.is_string() || !decoded)
                fail(place(key) + QLatin1Char('.') + QString::fromStdString(name), "Base64 text");
            result.insert(QString::fromStdString(name), *decoded);
        }
        return result;
    }

    qint64 now() const { return m_now; }

    Reader object(const char *key) const
    {
        return Reader(value(key, &DemoJson::is_object, "an object"), place(key), m_now);
    }

    std::optional<Reader> optionalObject(const char *key) const
    {
        if (isNull(key))
            return std::nullopt;
        return object(key);
    }

    QStringList texts(const char *key) const
    {
        QStringList result;
        forEach(key, [&](const DemoJson &item, const QString &where) {
            if (!item.is_string())
                fail(where, "a text");
            result.append(QString::fromStdString(item.get<std::string>()));
        });
        return result;
    }

    // Absent or null reads as an empty list.
    template<typename T> QList<T> records(const char *key, const std::function<T(const Reader &)> &read) const
    {
        QList<T> result;
        forEach(
            key, [&](const DemoJson &item, const QString &where) { result.append(read(Reader(item, where, m_now))); });
        return result;
    }

private:
    [[noreturn]] static void fail(const QString &where, const char *expected)
    {
        throw DemoStateError(QStringLiteral("%1: expected %2").arg(where, QLatin1String(expected)).toStdString());
    }

    QString place(const char *key) const
    {
        return m_where.isEmpty() ? QString::fromLatin1(key) : m_where + QLatin1Char('.') + QLatin1String(key);
    }

    bool isNull(const char *key) const { return !m_json.contains(key) || m_json.at(key).is_null(); }

    const DemoJson &value(const char *key, bool (DemoJson::*kind)() const noexcept, const char *expected) const
    {
        if (!m_json.contains(key) || !(m_json.at(key).*kind)())
            fail(place(key), expected);
        return m_json.at(key);
    }

    void forEach(const char *key, const std::function<void(const DemoJson &, const QString &)> &visit) const
    {
        if (isNull(key))
            return;
        const DemoJson &list = value(key, &DemoJson::is_array, "a list");
        for (std::size_t i = 0; i < list.size(); ++i)
            visit(list.at(i), QStringLiteral("%1[%2]").arg(place(key)).arg(i));
    }

    const DemoJson &m_json;
    QString m_where;
    qint64 m_now;
};

DemoDevice readDevice(const Reader &json)
{
    return { json.text("id"), json.text("name"), json.instant("last_seen").value_or(0) };
}

DemoAccount readAccount(const Reader &json)
{
    DemoAccount account;
    account.id = json.integer("id");
    account.email = json.text("email");
    account.status = json.text("status");
    account.expireAt = json.instant("expire");
    account.isAdmin = json.flagOr("is_admin", false);
    account.createdAt = json.instant("created_at").value_or(json.now());
    account.devicesLimit = json.integer("devices_limit");
    account.subscriptionToken = json.text("sub_token");
    account.fixedCode = json.textOr("fixed_code", {});
    account.devices = json.records<DemoDevice>("devices", readDevice);
    return account;
}

DemoSession readSession(const Reader &json)
{
    return { json.text("token"), json.text("email"), json.text("device_id") };
}

DemoPendingCode readCode(const Reader &json)
{
    return { json.text("email"), json.text("code"), json.instant("expire").value_or(0),
        static_cast<int>(json.integerOr("failures", 0)) };
}

DemoMessage readMessage(const Reader &json)
{
    return { json.integer("id"), json.flagOr("from_admin", false), json.textOr("author", {}), json.textOr("text", {}),
        json.optionalText("image"), json.instant("created_at").value_or(0) };
}

DemoTicket readTicket(const Reader &json)
{
    return { json.integer("id"), json.text("email"), json.text("subject"), json.text("status"),
        json.integerOr("unread", 0), json.instant("updated_at").value_or(0),
        json.records<DemoMessage>("messages", readMessage), json.anyObject("diagnostics") };
}

DemoWardDevice readWardDevice(const Reader &json)
{
    return { json.integer("id"), json.text("name"), json.instant("created_at").value_or(0),
        json.instant("last_seen").value_or(0) };
}

DemoWard readWard(const Reader &json)
{
    return { json.integer("id"), json.text("title"), json.text("email"), json.flagOr("owned", false),
        json.optionalText("status"), json.records<DemoWardDevice>("devices", readWardDevice) };
}

DemoCorporation readCorporation(const Reader &json)
{
    return { json.text("owner"), json.integer("seats"), json.integer("employee_devices"),
        json.records<DemoWard>("wards", readWard) };
}

DemoServers readServers(const Reader &json)
{
    return { json.texts("subscription"), json.texts("hysteria"),
        json.records<DemoLoad>("loads", [](const Reader &load) {
            return DemoLoad { load.text("host"), load.number("load") };
        }) };
}

DemoJson instantJson(const std::optional<qint64> &instant)
{
    return instant ? DemoJson(*instant) : DemoJson(nullptr);
}

DemoJson optionalTextJson(const std::optional<QString> &text)
{
    return text ? DemoJson(text->toStdString()) : DemoJson(nullptr);
}

DemoJson textsJson(const QStringList &texts)
{
    DemoJson list = DemoJson::array();
    for (const QString &text : texts)
        list.push_back(text.toStdString());
    return list;
}

template<typename T> DemoJson recordsJson(const QList<T> &records, const std::function<DemoJson(const T &)> &write)
{
    DemoJson list = DemoJson::array();
    for (const T &record : records)
        list.push_back(write(record));
    return list;
}

DemoJson accountJson(const DemoAccount &account)
{
    return {
        { "id", account.id },
        { "email", account.email.toStdString() },
        { "status", account.status.toStdString() },
        { "expire", instantJson(account.expireAt) },
        { "is_admin", account.isAdmin },
        { "created_at", account.createdAt },
        { "devices_limit", account.devicesLimit },
        { "sub_token", account.subscriptionToken.toStdString() },
        { "fixed_code", account.fixedCode.isEmpty() ? DemoJson(nullptr) : DemoJson(account.fixedCode.toStdString()) },
        { "devices",
            recordsJson<DemoDevice>(account.devices,
                [](const DemoDevice &device) -> DemoJson {
                    return { { "id", device.id.toStdString() }, { "name", device.name.toStdString() },
                        { "last_seen", device.lastSeen } };
                }) },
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
    for (auto it = files.begin(); it != files.end(); ++it)
        result[it.key().toStdString()] = it.value().toBase64().toStdString();
    return result;
}

} // namespace

DemoState DemoState::fromJson(const DemoJson &json, qint64 now)
{
    const Reader root(json, {}, now);
    DemoState state;
    state.domains = root.texts("domains");
    if (state.domains.size() != 3)
        throw DemoStateError("domains: expected exactly three names, the primary first");
    state.subscriptionHost = root.text("subscription_host");
    state.probes = root.records<DemoProbe>("probes", [](const Reader &probe) {
        return DemoProbe { probe.text("host"), probe.text("path") };
    });
    const Reader trial = root.object("trial");
    state.trial = { trial.integer("days"), trial.integer("devices_limit") };
    const Reader update = root.object("update");
    state.update = { update.integer("build"), update.textOr("version", {}) };
    if (const std::optional<Reader> announcement = root.optionalObject("announcement"))
        state.announcement
            = DemoAnnouncement { announcement->integer("id"), announcement->text("title"), announcement->text("body") };
    state.servers = readServers(root.object("servers"));
    state.accounts = root.records<DemoAccount>("accounts", readAccount);
    state.sessions = root.records<DemoSession>("sessions", readSession);
    state.codes = root.records<DemoPendingCode>("codes", readCode);
    state.tickets = root.records<DemoTicket>("tickets", readTicket);
    state.supportFiles = root.files("support_files");
    state.corporations = root.records<DemoCorporation>("corporations", readCorporation);
    return state;
}

DemoJson DemoState::toJson() const
{
    DemoJson announcementJson = nullptr;
    if (announcement)
        announcementJson = { { "id", announcement->id }, { "title", announcement->title.toStdString() },
            { "body", announcement->body.toStdString() } };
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
                    return { { "email", code.email.toStdString() }, { "code", code.code.toStdString() },
                        { "expire", code.expiresAt }, { "failures", code.failures } };
                }) },
        { "tickets", recordsJson<DemoTicket>(tickets, ticketJson) },
        { "support_files", filesJson(supportFiles) },
        { "corporations", recordsJson<DemoCorporation>(corporations, corporationJson) },
    };
}

} // namespace corvane
