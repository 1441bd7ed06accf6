/*
 * Checks how JSON texts are read into the admin records and which texts are refused. A row gives a
 * record kind, a JSON text and the expected outcome; records() parses the text, finds the kind in
 * `readers` and compares the one-line description, or "format failure" when the reader throws
 * ApiFormatError. The describe functions print fields in a fixed order through the shown()
 * overloads, which make an absent optional visible as `none`. Many of the texts are built from the
 * open-ended bases at the end of the namespace, which with() extends and closes.
 */
#include "api/api_format_error.h"
#include "api/json_text.h"
#include "api/records/admin_consent.h"
#include "api/records/admin_lead.h"
#include "api/records/admin_overview.h"
#include "api/records/admin_payment.h"
#include "api/records/admin_server.h"
#include "api/records/admin_user.h"

#include <QTest>

using namespace corvane;

namespace {

// The quotes keep a present but empty text, shown as "", and even the text "none" apart from an
// absent one.
QString shown(const std::optional<QString> &text)
{
    return text ? QStringLiteral("\"%1\"").arg(*text) : QStringLiteral("none");
}

QString shown(const std::optional<qint64> &number)
{
    return number ? QString::number(*number) : QStringLiteral("none");
}

// QString::number() writes up to six significant digits and no trailing zeros, so 3.0 shows as 3
// and 0.42 as 0.42.
QString shown(const std::optional<double> &number)
{
    return number ? QString::number(*number) : QStringLiteral("none");
}

// The moment, in seconds since the epoch.
QString shown(const QDateTime &time)
{
    // Seconds since the epoch do not depend on the time zone, so the expected texts hold on a
    // machine in any zone. A fraction of a second does not show.
    return QString::number(time.toSecsSinceEpoch());
}

// The overload for a plain QDateTime must be declared before this one. Without it `*time` would
// convert back to an optional and the function would call itself without end.
QString shown(const std::optional<QDateTime> &time)
{
    return time ? shown(*time) : QStringLiteral("none");
}

// The `payments` member of the JSON has no place in this text; the rows can test it only through
// failures.
QString describeDay(const Json &json)
{
    const AdminDay d = AdminDay::fromJson(json);
    return QStringLiteral("%1 signups=%2 revenue=%3").arg(d.day).arg(d.signups).arg(d.revenueRub);
}

QString describeStats(const Json &json)
{
    const AdminStats s = AdminStats::fromJson(json);
    // Traffic is printed with exactly one decimal, so 12 in the JSON shows as 12.0.
    return QStringLiteral("total=%1 paid=%2 active=%3 online=%4 new=%5 traffic=%6 revenue=%7/%8")
        .arg(s.usersTotal)
        .arg(s.usersPaid)
        .arg(s.usersActive)
        .arg(s.usersOnline24h)
        .arg(s.newUsers7d)
        .arg(s.trafficTotalGb, 0, 'f', 1)
        .arg(s.revenueRub)
        .arg(s.revenue30dRub);
}

QString describeSystem(const Json &json)
{
    const AdminSystem s = AdminSystem::fromJson(json);
    // The last arg() call takes three strings and replaces their places together, so a percent
    // sign and digit inside a value are not taken for a place to fill.
    return QStringLiteral("load=%1 mem=%2/%3 disk=%4/%5 xray=%6 up=%7 down=%8")
        .arg(s.load1m)
        .arg(s.memUsedGb)
        .arg(s.memTotalGb)
        .arg(s.diskUsedGb)
        .arg(s.diskTotalGb)
        .arg(shown(s.xrayVersion), shown(s.bandwidthUpGb), shown(s.bandwidthDownGb));
}

// The result of healthy() is printed beside the raw status, so a row shows both what came and what
// the record makes of it.
QString describeServer(const Json &json)
{
    const AdminServer s = AdminServer::fromJson(json);
    // Two templates are joined here, each with places counted from %1. A new field has to go into
    // the argument list at the position its number gives.
    return QStringLiteral("%1 %2 %3 provider=%4 exit=%5 node=%6 status=%7 healthy=%8 message=%9")
               .arg(s.ip, s.city, s.role, shown(s.provider), shown(s.exitIp), shown(s.nodeId), s.status,
                   s.healthy() ? "yes" : "no", shown(s.message))
        + QStringLiteral(" xray=%1 ping=%2 load=%3 traffic=%4 added=%5")
              .arg(shown(s.xrayVersion), shown(s.pingMs), shown(s.load), shown(s.trafficGb), shown(s.added));
}

QString describeLead(const Json &json)
{
    const AdminLead l = AdminLead::fromJson(json);
    // `inn`, `phone` and `comment` stand in quotes because rows leave them empty, which would not
    // show otherwise. `createdAt` goes in without shown(), unlike the times of the user, payment
    // and consent records.
    return QStringLiteral("%1 %2 inn=\"%3\" %4 %5 phone=\"%6\" devices=%7 comment=\"%8\" %9")
               .arg(l.id)
               .arg(l.company, l.inn, l.contactName, l.email, l.phone)
               .arg(l.devices)
               .arg(l.comment, l.status)
        + QStringLiteral(" at=%1").arg(l.createdAt);
}

// Prints the raw status and the result of isDisabled() side by side, since the two can differ in a
// way a reader may not expect: "Disabled" with a capital gives `disabled=no`.
QString describeUser(const Json &json)
{
    const AdminUser u = AdminUser::fromJson(json);
    return QStringLiteral("%1 email=%2 tg=%3 name=%4 created=%5 status=%6 disabled=%7 expire=%8")
               .arg(u.id)
               .arg(shown(u.email), shown(u.telegramId), u.marzbanUsername, shown(u.createdAt), shown(u.status),
                   u.isDisabled() ? "yes" : "no", shown(u.expire))
        + QStringLiteral(" used=%1 online=%2 paid=%3 devices=%4/%5 override=%6")
              .arg(u.usedTraffic)
              .arg(shown(u.onlineAt))
              .arg(u.paidTotalRub)
              .arg(u.devicesUsed)
              .arg(u.devicesLimit)
              .arg(shown(u.devicesOverride));
}

QString describePayment(const Json &json)
{
    const AdminPayment p = AdminPayment::fromJson(json);
    return QStringLiteral("email=%1 plan=%2 amount=%3 days=%4 %5 at=%6")
        .arg(shown(p.email), p.planId)
        .arg(p.amountRub)
        .arg(p.days)
        .arg(p.status, shown(p.createdAt));
}

QString describeConsent(const Json &json)
{
    const AdminConsent c = AdminConsent::fromJson(json);
    return QStringLiteral("%1 %2 granted=%3 doc=%4 source=%5 ip=%6 at=%7")
        .arg(c.email, c.kind, c.granted ? "yes" : "no", c.docVersion, shown(c.source), shown(c.ip), shown(c.createdAt));
}

// The keys are the texts of the `record` column. For a key not listed, value() gives an empty
// function whose call throws std::bad_function_call, which records() does not catch as a format
// failure.
const QHash<QString, std::function<QString(const Json &)>> readers { { QStringLiteral("day"), describeDay },
    { QStringLiteral("stats"), describeStats }, { QStringLiteral("system"), describeSystem },
    { QStringLiteral("server"), describeServer }, { QStringLiteral("lead"), describeLead },
    { QStringLiteral("user"), describeUser }, { QStringLiteral("payment"), describePayment },
    { QStringLiteral("consent"), describeConsent } };

// `base` (an object's JSON text without its closing brace) with `extra` members added.
QString with(const QString &base, const QString &extra = QString())
{
    // The comma is added only if something follows it: `{"a":1` closes to `{"a":1}`, and with
    // `"b":2` it becomes `{"a":1,"b":2}`. Members in `extra` come after those of the base, so a
    // repeated one stands second.
    return base + (extra.isEmpty() ? QString() : QStringLiteral(",") + extra) + QLatin1Char('}');
}

// None of these texts is valid JSON until with() closes it. Some lack a required member that the
// rows supply: `status` for the server, `devices` for the lead, `granted` for the consent. The
// system and user bases are complete as they stand.
const QString day = QStringLiteral(R"({"day":"12.05","signups":3,"payments":1)");
const QString stats = QStringLiteral(
    R"({"users_active":5,"users_online_24h":4,"new_users_7d":3,"payments_succeeded":9,"revenue_rub":1000,"revenue_30d_rub":300)");
const QString systemBase
    = QStringLiteral(R"({"load_1m":0.5,"mem_used_gb":2,"mem_total_gb":8,"disk_used_gb":10.5,"disk_total_gb":40)");
const QString server = QStringLiteral(R"({"ip":"10.0.0.1","city":"Riga","role":"entry")");
const QString lead = QStringLiteral(
    R"({"id":7,"company":"Acme","inn":"","contact_name":"Ann","email":"a@corvane.test","phone":"","comment":"","status":"new","created_at":1700000000)");
const QString user = QStringLiteral(R"({"id":42,"marzban_username":"u42","created_at":1700000000)");
const QString payment = QStringLiteral(
    R"({"id":1,"plan_id":"m1","amount_rub":199,"days":30,"status":"succeeded","created_at":1700000000)");
const QString consent = QStringLiteral(R"({"email":"a@corvane.test","kind":"pd","doc_version":"v2")");

} // namespace

// One slot covers every kind of record. A new kind needs a describe function, an entry in
// `readers` and its rows.
class ApiAdminRecordsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void records_data()
    {
        QTest::addColumn<QString>("record");
        QTest::addColumn<QString>("json");
        // The record's fields, or "format failure".
        QTest::addColumn<QString>("expected");
        const QString fail = QStringLiteral("format failure");

        // `signups` stands twice in this text, as 3 in the base and as -2.7 from the extra
        // members. The later one wins and is cut toward zero, giving -2 and not -3; 1999.9 becomes
        // 1999.
        QTest::addRow("day: numbers of any kind are cut to whole ones")
            << "day" << with(day, R"("revenue_rub":1999.9,"signups":-2.7)") << "12.05 signups=-2 revenue=1999";
        QTest::addRow("day: payments is required though never kept")
            << "day" << QStringLiteral(R"({"day":"12.05","signups":3,"revenue_rub":10})") << fail;
        // The type of `payments` is checked as well as its presence, although its value is not
        // shown anywhere.
        QTest::addRow("day: payments as text fails")
            << "day" << QStringLiteral(R"({"day":"12.05","signups":3,"payments":"1","revenue_rub":1})") << fail;
        QTest::addRow("day: label must be text")
            << "day" << QStringLiteral(R"({"day":12,"signups":3,"payments":1,"revenue_rub":1})") << fail;

        // Adds the two members that `stats` lacks. The row with 12.0 users starts from `stats`
        // itself, so that `users_total` stands in its text only once.
        const QString statsBase = stats + QStringLiteral(R"(,"users_total":12,"traffic_total_gb":12)");
        QTest::addRow("stats: whole traffic becomes a real, absent paid is 0")
            << "stats" << with(statsBase) << "total=12 paid=0 active=5 online=4 new=3 traffic=12.0 revenue=1000/300";
        QTest::addRow("stats: paid users are cut to whole")
            << "stats" << with(statsBase, R"("users_paid":7.9)")
            << "total=12 paid=7 active=5 online=4 new=3 traffic=12.0 revenue=1000/300";
        // Unlike `users_paid`, which is cut from 7.9 to 7 above, this count must be written as a
        // whole number: 12.0 is refused though its value is whole. The next row shows the same for
        // a revenue of 1e3.
        QTest::addRow("stats: 12.0 users fails")
            << "stats" << with(stats, R"("users_total":12.0,"traffic_total_gb":1)") << fail;
        QTest::addRow("stats: 1e3 revenue fails")
            << "stats"
            << with(QStringLiteral(
                   R"({"users_total":1,"users_active":5,"users_online_24h":4,"new_users_7d":3,"payments_succeeded":9,"revenue_rub":1e3,"revenue_30d_rub":300,"traffic_total_gb":1)"))
            << fail;
        QTest::addRow("stats: payments_succeeded is required")
            << "stats"
            << with(QStringLiteral(
                   R"({"users_total":1,"users_active":5,"users_online_24h":4,"new_users_7d":3,"revenue_rub":1,"revenue_30d_rub":300,"traffic_total_gb":1)"))
            << fail;

        QTest::addRow("system: optional members absent")
            << "system" << with(systemBase) << "load=0.5 mem=2/8 disk=10.5/40 xray=none up=none down=none";
        // The null bandwidth reads as absent and shows as none, just like a member that is not
        // there.
        QTest::addRow("system: optional members present")
            << "system" << with(systemBase, R"("xray_version":"1.8.4","bandwidth_up_gb":3,"bandwidth_down_gb":null)")
            << "load=0.5 mem=2/8 disk=10.5/40 xray=\"1.8.4\" up=3 down=none";
        QTest::addRow("system: load as text fails")
            << "system"
            << QStringLiteral(
                   R"({"load_1m":"high","mem_used_gb":2,"mem_total_gb":8,"disk_used_gb":1,"disk_total_gb":4})")
            << fail;

        // The five optional members printed last, all absent; two of the rows below end with it.
        const QString serverTail = QStringLiteral(" xray=none ping=none load=none traffic=none added=none");
        QTest::addRow("server: up is healthy, bare minimum")
            << "server" << with(server, R"("status":"up")")
            << "10.0.0.1 Riga entry provider=none exit=none node=none status=up healthy=yes message=none" + serverTail;
        // `node_id` 3.9 and `ping_ms` 41.6 are cut to 3 and 41, not rounded. `load` is a real and
        // keeps its 0.42.
        QTest::addRow("server: connected is healthy, every optional member")
            << "server"
            << with(server,
                   R"("status":"connected","provider":"Hz","exit_ip":"10.0.0.2","node_id":3.9,"message":"ok","xray_version":"1.8","ping_ms":41.6,"load":0.42,"traffic_gb":12,"added":"2024-05-01")")
            << "10.0.0.1 Riga entry provider=\"Hz\" exit=\"10.0.0.2\" node=3 status=connected healthy=yes "
               "message=\"ok\" xray=\"1.8\" ping=41 load=0.42 traffic=12 added=\"2024-05-01\"";
        // The case of the status matters: "up" and "connected" count as healthy, "Up" does not,
        // and the text is kept as it came.
        QTest::addRow("server: capital Up is not healthy")
            << "server" << with(server, R"("status":"Up")")
            << "10.0.0.1 Riga entry provider=none exit=none node=none status=Up healthy=no message=none" + serverTail;
        QTest::addRow("server: status is required") << "server" << with(server) << fail;
        // Optional means that the member may be missing. One that is present with the wrong type
        // fails the whole record and does not read as none.
        QTest::addRow("server: node id as text fails")
            << "server" << with(server, R"("status":"up","node_id":"3")") << fail;

        // Empty texts are valid values for `inn`, `phone` and `comment`. The 10.5 devices are cut
        // to 10.
        QTest::addRow("lead: empty texts and fractional numbers")
            << "lead" << with(lead, R"("devices":10.5)")
            << "7 Acme inn=\"\" Ann a@corvane.test phone=\"\" devices=10 comment=\"\" new at=1700000000";
        // An empty phone passes in the row above, but null is not taken for an empty text.
        QTest::addRow("lead: null phone fails")
            << "lead"
            << QStringLiteral(
                   R"({"id":7,"company":"Acme","inn":"","contact_name":"Ann","email":"a@corvane.test","phone":null,"devices":1,"comment":"","status":"new","created_at":1})")
            << fail;
        // The base alone, which has every member the other rows use except `devices`.
        QTest::addRow("lead: devices missing fails") << "lead" << with(lead) << fail;

        // The defaults are of two kinds: email, telegram id, status, times and the override show
        // as none, while traffic, the paid total and the device counts fall back to 0.
        QTest::addRow("user: only required members, defaults for the rest")
            << "user" << with(user)
            << "42 email=none tg=none name=u42 created=1700000000 status=none disabled=no expire=none used=0 "
               "online=none paid=0 devices=0/0 override=none";
        // Amounts may be written as reals: 1.5e9 bytes of traffic reads as 1500000000 and 990.9 is
        // cut to 990. The rows further down refuse such forms for `id`, `expire` and
        // `telegram_id`.
        QTest::addRow("user: every member, times in local time")
            << "user"
            << with(user,
                   R"("email":"u@corvane.test","telegram_id":777,"status":"disabled","expire":1710000000,"used_traffic":1.5e9,"online_at":1705000000,"paid_total_rub":990.9,"devices_used":2,"devices_limit":5,"devices_override":5)")
            << "42 email=\"u@corvane.test\" tg=777 name=u42 created=1700000000 status=\"disabled\" disabled=yes "
               "expire=1710000000 used=1500000000 online=1705000000 paid=990 devices=2/5 override=5";
        // The capital D is enough to leave the user not disabled. The null `expire` is read as
        // absent.
        QTest::addRow("user: status other than disabled is not disabled")
            << "user" << with(user, R"("status":"Disabled","expire":null)")
            << "42 email=none tg=none name=u42 created=1700000000 status=\"Disabled\" disabled=no expire=none used=0 "
               "online=none paid=0 devices=0/0 override=none";
        QTest::addRow("user: id 42.0 fails")
            << "user" << QStringLiteral(R"({"id":42.0,"marzban_username":"u42","created_at":1700000000})") << fail;
        // A fraction is not cut off here as it is for the amounts; an `expire` that is not a whole
        // number fails the record.
        QTest::addRow("user: expire with a fraction fails") << "user" << with(user, R"("expire":1710000000.5)") << fail;
        QTest::addRow("user: telegram id 1e3 fails") << "user" << with(user, R"("telegram_id":1e3)") << fail;
        // This is the largest value a qint64 holds, so it passes as a whole number. QDateTime
        // counts milliseconds in the same width, so that many seconds cannot become a date.
        QTest::addRow("user: creation beyond any date fails")
            << "user" << QStringLiteral(R"({"id":42,"marzban_username":"u42","created_at":9223372036854775807})")
            << fail;
        QTest::addRow("user: back-end name is required")
            << "user" << QStringLiteral(R"({"id":42,"created_at":1700000000})") << fail;

        QTest::addRow("payment: settled")
            << "payment" << with(payment, R"("email":"p@corvane.test")")
            << "email=\"p@corvane.test\" plan=m1 amount=199 days=30 succeeded at=1700000000";
        // Apart from `id`, the text has all the members of the `payment` base. describePayment()
        // prints no id, so only a failure can show that it is required.
        QTest::addRow("payment: id must be present though never kept")
            << "payment"
            << QStringLiteral(
                   R"({"plan_id":"m1","amount_rub":199,"days":30,"status":"succeeded","created_at":1700000000})")
            << fail;
        // A payment's amount must be a whole number as written, whereas a day's revenue of 1999.9
        // and a user's paid total of 990.9 are merely cut.
        QTest::addRow("payment: amount 199.0 fails")
            << "payment"
            << QStringLiteral(
                   R"({"id":1,"plan_id":"m1","amount_rub":199.0,"days":30,"status":"succeeded","created_at":1})")
            << fail;

        // A refusal is a valid record of its own: `granted` must be present, and false is as good
        // a value as true.
        QTest::addRow("consent: refusal with optional members absent")
            << "consent" << with(consent, R"("granted":false)")
            << "a@corvane.test pd granted=no doc=v2 source=none ip=none at=none";
        // The time of a consent may have a fraction, unlike a user's `expire`: 1700000000.7 passes
        // and shows as the second 1700000000.
        QTest::addRow("consent: consent with every member")
            << "consent" << with(consent, R"("granted":true,"source":"app","ip":"10.1.1.1","created_at":1700000000.7)")
            << "a@corvane.test pd granted=yes doc=v2 source=\"app\" ip=\"10.1.1.1\" at=1700000000";
        // The flag has no default. Null, 1 and a missing member all fail, so neither a consent nor
        // a refusal is assumed.
        QTest::addRow("consent: null granted fails") << "consent" << with(consent, R"("granted":null)") << fail;
        QTest::addRow("consent: granted as 1 fails") << "consent" << with(consent, R"("granted":1)") << fail;
        QTest::addRow("consent: missing granted fails") << "consent" << with(consent) << fail;

        // An array is valid JSON, so the text passes parseJsonText() and the failure comes from
        // the reader.
        QTest::addRow("any record: not an object fails") << "user" << QStringLiteral("[1]") << fail;
    }

    void records()
    {
        QFETCH(QString, record);
        QFETCH(QString, json);
        QFETCH(QString, expected);
        // A text that is not JSON fails the test here, with the text shown. It must not reach a
        // reader, where a typing slip in a row could pass for an expected format failure.
        const auto parsed = parseJsonText(json.toUtf8());
        QVERIFY2(parsed.has_value(), qPrintable(json));
        QString actual;
        // Only ApiFormatError becomes text. Any other exception escapes and cannot satisfy a row
        // that expects a failure.
        try {
            actual = readers.value(record)(*parsed);
        } catch (const ApiFormatError &) {
            actual = QStringLiteral("format failure");
        }
        QCOMPARE(actual, expected);
    }
};

// The records are parsed in memory, so an application object without a GUI is enough.
QTEST_GUILESS_MAIN(ApiAdminRecordsTest)
#include "tst_api_admin_records.moc"
