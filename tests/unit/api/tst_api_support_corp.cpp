/*
 * Tests the support and corporate calls of ApiClient on two levels. Record rows pass JSON straight
 * to the fromJson readers through read(), while operation rows go through run(), which starts a
 * client call on a fresh Rig, waits for it with syncAwait and has outcome() turn the answer or the
 * exception into one line of text. The fake HTTP client keeps the requests it was sent, so the
 * tests also check method, address, body, headers and time limits. Expected support dates are in
 * local time, which initTestCase() fixes at UTC+3 before the other slots run.
 */
#include "api/api_exception.h"
#include "api/api_format_error.h"
#include "api/client.h"
#include "api/endpoints.h"
#include "api/support_dt.h"
#include "api_rig.h"
#include "fake_clock.h"
#include "fake_http_client.h"
#include "fake_secret_store.h"
#include "fake_settings_store.h"
#include "fake_system_info.h"
#include "platform/service_config.h"
#include "sync_await.h"

#include <QTest>

#include <ctime>

using namespace corvane;
using corvane::test::syncAwait;

namespace {

const QStringList domains = corvane::test::testDomains;
// The sentence a caller gets once no domain can be reached. failuresPassThrough() expects it word
// for word after the "Failure: " prefix.
const QString noLink = QStringLiteral("Нет связи с сервером — проверьте интернет");

// An ApiClient on fakes, signed in, in virtual time.
struct Rig : corvane::test::ApiRig {
    Rig()
    {
        // The stored token is what makes the client signed in: the tests look for exactly "Bearer
        // tok-1" in the Authorization header, so this value and those checks belong together.
        settings.setString(QStringLiteral("device_id"), QStringLiteral("00112233aabbccdd"));
        secrets.values.insert(QStringLiteral("auth_token"), QStringLiteral("tok-1"));
    }

    void answer(const QByteArray &method, const QString &path, int status, const QByteArray &body)
    {
        // Registers the answer for api.corvane.test alone. A test that wants another domain to
        // respond has to add that route itself.
        http.answer(method, QStringLiteral("https://api.corvane.test") + path, status, body);
    }
};

// A date as shown, or "now" when it is the moment the answer arrived.
struct Moment {
    // Lies in 2026, while the dates in the rows are from 2024, so "now" can appear only when a
    // reader fell back to the arrival time and not by coincidence with a date that was sent.
    QDateTime received = QDateTime(QDate(2026, 1, 15), QTime(12, 0), Qt::UTC);

    QString shown(const QDateTime &time) const
    {
        // This comes first because comparing QDateTime values looks at the instant alone. A UTC
        // value equal to the arrival time would otherwise be shown as "now" and hide the missing
        // conversion to local time.
        if (time.timeSpec() != Qt::LocalTime)
            return QStringLiteral("not local");
        if (time == received.toLocalTime())
            return QStringLiteral("now");
        return time.toString(QStringLiteral("yyyy-MM-dd HH:mm"));
    }
};

QString optionalText(const std::optional<QString> &text)
{
    return text ? QStringLiteral("\"%1\"").arg(*text) : QStringLiteral("none");
}

QString describeTicket(const SupportTicket &t, const Moment &moment)
{
    // Numbers and texts alternate in the line, so the arg() calls have to follow the marker order:
    // id, then two texts, then the unread count, then the last four texts together.
    return QStringLiteral("%1 \"%2\" %3 unread=%4 last=\"%5\" fromAdmin=%6 email=%7 at %8")
        .arg(t.id)
        .arg(t.subject, t.status)
        .arg(t.unread)
        .arg(t.lastText, t.lastFromAdmin ? "yes" : "no", optionalText(t.email), moment.shown(t.updatedAt));
}

QString describeMessage(const SupportMessage &m, const Moment &moment)
{
    return QStringLiteral("%1 \"%2\": \"%3\" image=%4 at %5")
        .arg(m.fromAdmin ? "admin" : "user", m.author, m.text, optionalText(m.image), moment.shown(m.createdAt));
}

QString describeThread(const SupportThread &t, const Moment &moment)
{
    QStringList messages;
    for (const SupportMessage &m : t.messages)
        messages << describeMessage(m, moment);
    // Of the ticket only the id is shown, since the ticket rows cover the rest. diagnostics and
    // user are printed as JSON text, which makes their key order part of the comparison.
    return QStringLiteral("ticket %1; messages [%2]; diagnostics %3; user %4")
        .arg(t.ticket.id)
        .arg(messages.join(QStringLiteral(" | ")), jsonText(t.diagnostics),
            t.user ? jsonText(*t.user) : QStringLiteral("none"));
}

QString describeDevice(const CorpDevice &d)
{
    // Converted to UTC so that the expected text does not depend on the local zone. The creation
    // date is not shown; the rows test it only by whether reading succeeds.
    return QStringLiteral("%1 \"%2\" seen %3").arg(d.id).arg(d.name, d.lastSeen.toUTC().toString(Qt::ISODate));
}

// What reading `json` as `family` gives, as one comparable line.
QString read(const QString &family, const QByteArray &json)
{
    const Moment moment;
    // Parsed outside the try: "format failure" is meant for JSON that is well formed but does not
    // fit the record.
    const Json value = *parseJsonText(json);
    try {
        if (family == QLatin1String("ticket"))
            return describeTicket(SupportTicket::fromJson(value, moment.received), moment);
        if (family == QLatin1String("message"))
            return describeMessage(SupportMessage::fromJson(value, moment.received), moment);
        if (family == QLatin1String("thread"))
            return describeThread(SupportThread::fromJson(value, moment.received), moment);
        // Any family not matched above is read as a device, so a misspelled family in a row ends
        // up here.
        return describeDevice(CorpDevice::fromJson(value));
    } catch (const ApiFormatError &) {
        return QStringLiteral("format failure");
    }
}

// What a caller of an operation ends up with, as one comparable line.
template<typename T>
QString outcome(FakeClock &clock, QCoro::Task<T> task, const std::function<QString(const T &)> &describe)
{
    // Each kind of failure gets its own prefix, so a test can tell a server refusal, a sentence
    // meant for the user, an unreadable answer and a raw transport error apart. Exceptions of
    // other types pass through and fail the test.
    try {
        // A task is move-only, hence the std::move. An exception thrown inside the coroutine comes
        // out of syncAwait here, which is why the wait has to be inside the try.
        return describe(syncAwait(clock, std::move(task)));
    } catch (const ApiException &e) {
        return QStringLiteral("ApiException %1: %2").arg(e.statusCode()).arg(e.detail());
    } catch (const Failure &e) {
        return QStringLiteral("Failure: ") + failureText(e);
    } catch (const ApiFormatError &) {
        return QStringLiteral("format failure");
    } catch (const HttpError &e) {
        return QStringLiteral("HttpError %1").arg(int(e.kind()));
    }
}

// Each operation started with fixed arguments; the line says what it gave.
QString run(Rig &rig, const QString &operation)
{
    FakeClock &clock = rig.clock;
    ApiClient &api = rig.api;
    const Moment moment;
    // The describers are declared as full std::function types and not as plain lambdas, because
    // outcome() deduces T from both the task and the describer, and that deduction does not work
    // on a lambda. Those capturing moment by reference stay valid, as outcome() finishes waiting
    // before run() returns.
    const std::function<QString(const Json &)> answer = [](const Json &json) { return jsonText(json); };
    const std::function<QString(const QList<SupportTicket> &)> tickets = [&](const QList<SupportTicket> &list) {
        QStringList shown;
        for (const SupportTicket &t : list)
            shown << describeTicket(t, moment);
        return QStringLiteral("tickets [%1]").arg(shown.join(QStringLiteral(" | ")));
    };
    const std::function<QString(const QList<CorpDevice> &)> devices = [](const QList<CorpDevice> &list) {
        QStringList shown;
        for (const CorpDevice &d : list)
            shown << describeDevice(d);
        return QStringLiteral("devices [%1]").arg(shown.join(QStringLiteral(" | ")));
    };
    const std::function<QString(const SupportThread &)> thread
        = [&](const SupportThread &t) { return describeThread(t, moment); };
    const std::function<QString(const SupportTicket &)> ticket
        = [&](const SupportTicket &t) { return describeTicket(t, moment); };
    Json diagnostics = Json::object();
    // The keys are inserted as z, then a, against the alphabet. The "create with all" row expects
    // them in the body in this same order, so a sorted output would be noticed.
    diagnostics["z"] = 1;
    diagnostics["a"] = Json::array({ true });
    // Four bytes, 89 50 4E 47. As the length is not a multiple of three, their Base64 form
    // iVBORw== needs padding, which the reply row checks.
    const QByteArray picture("\x89PNG");
    if (operation == QLatin1String("tickets"))
        return outcome(clock, api.supportTickets(), tickets);
    if (operation == QLatin1String("thread"))
        return outcome(clock, api.supportThread(42), thread);
    if (operation == QLatin1String("reply"))
        return outcome(clock, api.supportReply(42, QStringLiteral("Привет")), answer);
    if (operation == QLatin1String("reply with picture"))
        return outcome(clock, api.supportReply(42, QStringLiteral("Привет"), picture), answer);
    if (operation == QLatin1String("create"))
        return outcome(clock, api.createSupportTicket(QStringLiteral("S"), QStringLiteral("T")), ticket);
    // The length 2 is given explicitly because the first byte is zero: a QByteArray built from the
    // bare literal would stop there and be empty. The two bytes encode to AAE=.
    if (operation == QLatin1String("create with all"))
        return outcome(clock,
            api.createSupportTicket(QStringLiteral("S"), QStringLiteral("T"), QByteArray("\x00\x01", 2), diagnostics),
            ticket);
    if (operation == QLatin1String("devices"))
        return outcome(clock, api.corpDevices(9), devices);
    // The name is a null QString, and the matching row expects it to be sent as "name":"", neither
    // left out nor turned into JSON null.
    if (operation == QLatin1String("add"))
        return outcome(clock, api.addEmployee(QStringLiteral("e@corvane.test"), QString()), answer);
    if (operation == QLatin1String("remove"))
        return outcome(clock, api.removeEmployee(9), answer);
    if (operation == QLatin1String("switch off"))
        return outcome(clock, api.setEmployeeActive(9, false), answer);
    if (operation == QLatin1String("switch on"))
        return outcome(clock, api.setEmployeeActive(9, true), answer);
    if (operation == QLatin1String("drop device"))
        return outcome(clock, api.dropCorpDevice(9, 12), answer);
    // Aborts the program, so an operation name that matches no branch cannot slip by as a result.
    // As qFatal does not return, no return value is needed after it.
    qFatal("unknown operation");
}

} // namespace

class ApiSupportCorpTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Moscow time without daylight saving: UTC+3 all year.
    void initTestCase()
    {
        // POSIX zone strings count the offset westwards, so MSK-3 means three hours ahead of UTC.
        // tzset() makes the C library take up the new value. Qt Test calls this slot before the
        // tests, and the expected local times rely on it: 10:00Z is shown as 13:00.
        qputenv("TZ", "MSK-3");
        tzset();
    }

    void supportTime_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        QTest::addRow("Z instant → shown in the local zone")
            << QByteArray(R"({"t":"2024-05-01T10:00:00Z"})") << "2024-05-01 13:00";
        // 10:00 at +02:00 is 08:00 UTC, which is 11:00 in the test zone. The microseconds must not
        // keep the text from being read.
        QTest::addRow("offset +02:00 with microseconds")
            << QByteArray(R"({"t":"2024-05-01T10:00:00.123456+02:00"})") << "2024-05-01 11:00";
        // A support date without a zone is taken as local and stays at 10:00. Device dates follow
        // another rule: without a zone they are read as UTC.
        QTest::addRow("no zone, space separator → already local")
            << QByteArray(R"({"t":"2024-05-01 10:00:00"})") << "2024-05-01 10:00";
        // A date text that cannot be read gives the arrival time and does not fail the record, and
        // the same goes for empty, null and absent values.
        QTest::addRow("not a date → now") << QByteArray(R"({"t":"вчера"})") << "now";
        QTest::addRow("empty text → now") << QByteArray(R"({"t":""})") << "now";
        QTest::addRow("null → now") << QByteArray(R"({"t":null})") << "now";
        QTest::addRow("absent → now") << QByteArray("{}") << "now";
        // The fallback covers unreadable text but not a wrong JSON type: a number is refused even
        // though it would make a plausible timestamp.
        QTest::addRow("a number → format failure") << QByteArray(R"({"t":1714557600})") << "format failure";
    }
    void supportTime()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        const Moment moment;
        try {
            // The arrival time is passed in as the fallback, so the "now" rows get a known value
            // and the real clock plays no part.
            QCOMPARE(moment.shown(parseSupportTime(*parseJsonText(json), "t", moment.received)), expected);
        } catch (const ApiFormatError &) {
            QCOMPARE(QStringLiteral("format failure"), expected);
        }
    }

    void records_data()
    {
        QTest::addColumn<QString>("family");
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        QTest::addRow("ticket: only id → every default")
            << "ticket" << QByteArray(R"({"id":1})") << R"(1 "" open unread=0 last="" fromAdmin=no email=none at now)";
        // Null in an optional key behaves as if the key were absent, so the status becomes "open"
        // and the date becomes the arrival time. The id is cut, 7.9 to 7.
        QTest::addRow("ticket: nulls read as absent, 7.9 → 7")
            << "ticket"
            << QByteArray(
                   R"({"id":7.9,"subject":null,"status":null,"unread":null,"last_text":null,"email":null,"status_ru":null})")
            << R"(7 "" open unread=0 last="" fromAdmin=no email=none at now)";
        QTest::addRow("ticket: everything given")
            << "ticket"
            << QByteArray(
                   R"({"id":3,"subject":"VPN","status":"answered","unread":2.0,"updated_at":"2024-05-01T10:00:00Z","last_text":"Готово","last_from_admin":true,"email":"u@corvane.test","status_ru":"Отвечен"})")
            << R"(3 "VPN" answered unread=2 last="Готово" fromAdmin=yes email="u@corvane.test" at 2024-05-01 13:00)";
        // Only JSON true marks the last message as coming from support. The number 1 here and the
        // text "true" in the next row both read as no, without a failure.
        QTest::addRow("ticket: last_from_admin 1 → no")
            << "ticket" << QByteArray(R"({"id":1,"last_from_admin":1})")
            << R"(1 "" open unread=0 last="" fromAdmin=no email=none at now)";
        QTest::addRow("ticket: last_from_admin \"true\" → no")
            << "ticket" << QByteArray(R"({"id":1,"last_from_admin":"true"})")
            << R"(1 "" open unread=0 last="" fromAdmin=no email=none at now)";
        QTest::addRow("ticket: no id") << "ticket" << QByteArray(R"({"subject":"x"})") << "format failure";
        QTest::addRow("ticket: id as text") << "ticket" << QByteArray(R"({"id":"1"})") << "format failure";
        // status_ru does not appear in the described line, yet its type is still checked: null is
        // accepted above, while a number fails the whole ticket.
        QTest::addRow("ticket: status_ru a number")
            << "ticket" << QByteArray(R"({"id":1,"status_ru":5})") << "format failure";
        QTest::addRow("ticket: not an object") << "ticket" << QByteArray("[1]") << "format failure";

        // The message id is required but not printed, so its effect shows only in the failing rows
        // further down, where it is missing or a text.
        QTest::addRow("message: only id")
            << "message" << QByteArray(R"({"id":5})") << R"(user "": "" image=none at now)";
        QTest::addRow("message: from support with a picture")
            << "message"
            << QByteArray(
                   R"({"id":5,"from_admin":true,"author":"Анна","text":"Смотрите","image":"a1.png","created_at":"2024-05-01 10:00:00"})")
            << R"(admin "Анна": "Смотрите" image="a1.png" at 2024-05-01 10:00)";
        QTest::addRow("message: from_admin \"true\" → user")
            << "message" << QByteArray(R"({"id":5,"from_admin":"true"})") << R"(user "": "" image=none at now)";
        QTest::addRow("message: no id") << "message" << QByteArray(R"({"text":"x"})") << "format failure";
        QTest::addRow("message: id as text") << "message" << QByteArray(R"({"id":"5"})") << "format failure";

        QTest::addRow("thread: only a ticket")
            << "thread" << QByteArray(R"({"ticket":{"id":1}})") << "ticket 1; messages []; diagnostics {}; user none";
        QTest::addRow("thread: nulls → empty")
            << "thread" << QByteArray(R"({"ticket":{"id":1},"messages":null,"diagnostics":null,"user":null})")
            << "ticket 1; messages []; diagnostics {}; user none";
        // Message 2 comes before message 1 and key z before a, so sorting the messages or the map
        // keys would change the line. The nested null has to be kept as well.
        QTest::addRow("thread: messages in order, maps kept as sent")
            << "thread"
            << QByteArray(
                   R"({"ticket":{"id":1},"messages":[{"id":2,"text":"b"},{"id":1,"text":"a"}],"diagnostics":{"z":1,"a":{"b":null}},"user":{"plan":"pro"}})")
            << R"(ticket 1; messages [user "": "b" image=none at now | user "": "a" image=none at now]; diagnostics {"z":1,"a":{"b":null}}; user {"plan":"pro"})";
        QTest::addRow("thread: no ticket") << "thread" << QByteArray(R"({"messages":[]})") << "format failure";
        QTest::addRow("thread: ticket null") << "thread" << QByteArray(R"({"ticket":null})") << "format failure";
        // A single unreadable message fails the whole thread and is not skipped.
        QTest::addRow("thread: a message that is not an object")
            << "thread" << QByteArray(R"({"ticket":{"id":1},"messages":[1]})") << "format failure";
        // The containers separate absent from wrong: null or a missing key gives an empty list or
        // map, or no user, while a value of another JSON type is a format failure. The next two
        // rows check the same for diagnostics and user.
        QTest::addRow("thread: messages an object")
            << "thread" << QByteArray(R"({"ticket":{"id":1},"messages":{"id":1}})") << "format failure";
        QTest::addRow("thread: diagnostics a list")
            << "thread" << QByteArray(R"({"ticket":{"id":1},"diagnostics":[]})") << "format failure";
        QTest::addRow("thread: user a text")
            << "thread" << QByteArray(R"({"ticket":{"id":1},"user":"x"})") << "format failure";

        // A fragment without braces, so the rows can put an id in front of it or leave the id out.
        // last_seen carries +03:00 and is therefore expected as 07:00Z.
        const QByteArray dates = R"("created_at":"2024-01-01T00:00:00Z","last_seen":"2024-05-01T10:00:00+03:00")";
        QTest::addRow("device: no name → Устройство, 3.0 → 3") << "device"
                                                               << R"({"id":3.0,)" + dates + "}"
                                                               << R"(3 "Устройство" seen 2024-05-01T07:00:00Z)";
        // The UTC rule is visible because the test zone is UTC+3: read as local time, 10:00 would
        // come out as 07:00Z.
        QTest::addRow("device: named, zoneless date is UTC")
            << "device"
            << QByteArray(
                   R"({"id":4,"name":"Ноутбук","created_at":"2024-01-01T00:00:00","last_seen":"2024-05-01T10:00:00"})")
            << R"(4 "Ноутбук" seen 2024-05-01T10:00:00Z)";
        QTest::addRow("device: no id") << "device"
                                       << "{" + dates + "}"
                                       << "format failure";
        // created_at is mandatory although describeDevice() leaves it out. Device dates have no
        // fallback to the arrival time: missing, unreadable and null ones fail the record, as the
        // next rows show.
        QTest::addRow("device: no created_at")
            << "device" << QByteArray(R"({"id":1,"last_seen":"2024-05-01T10:00:00Z"})") << "format failure";
        QTest::addRow("device: unreadable created_at")
            << "device" << QByteArray(R"({"id":1,"created_at":"вчера","last_seen":"2024-05-01T10:00:00Z"})")
            << "format failure";
        QTest::addRow("device: last_seen null")
            << "device" << QByteArray(R"({"id":1,"created_at":"2024-01-01T00:00:00Z","last_seen":null})")
            << "format failure";
    }
    void records()
    {
        QFETCH(QString, family);
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        QCOMPARE(read(family, json), expected);
    }

    // In these rows "answer" is what the fake server returns and "body" is what the client must
    // have sent. Rows without a request body leave the latter empty.
    void requests_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("expected");
        QTest::addRow("tickets")
            << "tickets" << QByteArray("GET") << "/support/tickets"
            << QByteArray(R"({"result":[{"id":2},{"id":1,"status":"closed"}]})") << QByteArray()
            << R"(tickets [2 "" open unread=0 last="" fromAdmin=no email=none at now | 1 "" closed unread=0 last="" fromAdmin=no email=none at now])";
        // Lists are accepted both wrapped in "result" and bare. The device rows below use the two
        // forms as well.
        QTest::addRow("tickets: bare list")
            << "tickets" << QByteArray("GET") << "/support/tickets" << QByteArray(R"([{"id":5}])") << QByteArray()
            << R"(tickets [5 "" open unread=0 last="" fromAdmin=no email=none at now])";
        QTest::addRow("tickets: no result → none")
            << "tickets" << QByteArray("GET") << "/support/tickets" << QByteArray("{}") << QByteArray() << "tickets []";
        // The whole answer is JSON null in this row, and it reads as an empty list, just like the
        // object without "result" above.
        QTest::addRow("tickets: result null → none") << "tickets" << QByteArray("GET") << "/support/tickets"
                                                     << QByteArray("null") << QByteArray() << "tickets []";
        QTest::addRow("tickets: result a text") << "tickets" << QByteArray("GET") << "/support/tickets"
                                                << QByteArray(R"({"result":"x"})") << QByteArray() << "format failure";
        QTest::addRow("thread") << "thread" << QByteArray("GET") << "/support/tickets/42"
                                << QByteArray(R"({"ticket":{"id":42},"messages":[{"id":1,"text":"a"}]})")
                                << QByteArray()
                                << R"(ticket 42; messages [user "": "a" image=none at now]; diagnostics {}; user none)";
        QTest::addRow("thread: answer without ticket") << "thread" << QByteArray("GET") << "/support/tickets/42"
                                                       << QByteArray("{}") << QByteArray() << "format failure";
        QTest::addRow("reply without picture → text only")
            << "reply" << QByteArray("POST") << "/support/tickets/42/messages" << QByteArray(R"({"ok":true})")
            << QByteArray(R"({"text":"Привет"})") << R"({"ok":true})";
        QTest::addRow("reply with picture → padded Base64")
            << "reply with picture" << QByteArray("POST") << "/support/tickets/42/messages" << QByteArray("{}")
            << QByteArray(R"({"text":"Привет","image":"iVBORw=="})") << "{}";
        QTest::addRow("create: subject and text only")
            << "create" << QByteArray("POST") << "/support/tickets" << QByteArray(R"({"id":77,"subject":"S"})")
            << QByteArray(R"({"subject":"S","text":"T"})")
            << R"(77 "S" open unread=0 last="" fromAdmin=no email=none at now)";
        // The body is compared as bytes, which fixes the order subject, text, image, diagnostics
        // as well as the values.
        QTest::addRow("create: picture and diagnostics, in key order")
            << "create with all" << QByteArray("POST") << "/support/tickets" << QByteArray(R"({"id":78})")
            << QByteArray(R"({"subject":"S","text":"T","image":"AAE=","diagnostics":{"z":1,"a":[true]}})")
            << R"(78 "" open unread=0 last="" fromAdmin=no email=none at now)";
        // The server accepted the request, so this failure arises while reading the answer.
        // requests() still checks the request itself for this row.
        QTest::addRow("create: answer without id")
            << "create" << QByteArray("POST") << "/support/tickets" << QByteArray(R"({"ok":true})")
            << QByteArray(R"({"subject":"S","text":"T"})") << "format failure";
        QTest::addRow("devices")
            << "devices" << QByteArray("GET") << "/corp/wards/9/devices"
            << QByteArray(
                   R"({"result":[{"id":1,"created_at":"2024-01-01T00:00:00Z","last_seen":"2024-05-01T10:00:00Z"}]})")
            << QByteArray() << R"(devices [1 "Устройство" seen 2024-05-01T10:00:00Z])";
        QTest::addRow("devices: one bad device fails the list")
            << "devices" << QByteArray("GET") << "/corp/wards/9/devices"
            << QByteArray(
                   R"([{"id":1,"created_at":"2024-01-01T00:00:00Z","last_seen":"2024-05-01T10:00:00Z"},{"id":2}])")
            << QByteArray() << "format failure";
        QTest::addRow("devices: element not an object") << "devices" << QByteArray("GET") << "/corp/wards/9/devices"
                                                        << QByteArray("[1]") << QByteArray() << "format failure";
        QTest::addRow("add employee with an empty name")
            << "add" << QByteArray("POST") << "/corp/employees" << QByteArray(R"({"id":10})")
            << QByteArray(R"({"email":"e@corvane.test","name":""})") << R"({"id":10})";
        QTest::addRow("remove employee") << "remove" << QByteArray("DELETE") << "/corp/wards/9" << QByteArray("{}")
                                         << QByteArray() << "{}";
        // The flag has to travel as a JSON boolean. Off and on are separate rows so that a
        // constant value could not satisfy both.
        QTest::addRow("switch off → JSON false") << "switch off" << QByteArray("POST") << "/corp/wards/9/status"
                                                 << QByteArray("{}") << QByteArray(R"({"active":false})") << "{}";
        QTest::addRow("switch on → JSON true") << "switch on" << QByteArray("POST") << "/corp/wards/9/status"
                                               << QByteArray("{}") << QByteArray(R"({"active":true})") << "{}";
        QTest::addRow("drop device") << "drop device" << QByteArray("DELETE") << "/corp/wards/9/devices/12"
                                     << QByteArray("{}") << QByteArray() << "{}";
    }
    void requests()
    {
        QFETCH(QString, operation);
        QFETCH(QByteArray, method);
        QFETCH(QString, path);
        QFETCH(QByteArray, answer);
        QFETCH(QByteArray, body);
        QFETCH(QString, expected);
        Rig rig;
        rig.answer(method, path, 200, answer);
        QCOMPARE(run(rig, operation), expected);
        // Exactly one request may go out per operation. The check also guards requests[0] below,
        // because a failed QCOMPARE leaves the test function at once.
        QCOMPARE(rig.http.requests.size(), 1);
        const auto &sent = rig.http.requests[0];
        QCOMPARE(sent.method, method);
        // Compared in fully encoded form, so percent escapes in the path stay visible and are not
        // decoded for display.
        QCOMPARE(sent.url.toString(QUrl::FullyEncoded), QStringLiteral("https://api.corvane.test") + path);
        // For GET and DELETE the body has to be empty whatever the row says; the "body" column
        // counts for POST alone.
        QCOMPARE(sent.body, method == "POST" ? body : QByteArray());
        QVERIFY(sent.headers.contains({ "Authorization", "Bearer tok-1" }));
    }

    // Failures of the request core reach the caller as they are, with no
    // retry on the same domain.
    void failuresPassThrough_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QString>("path");
        // The method and path have to be the ones the operation really uses, or the 403 route
        // below would not be found. Row names go through "%s" because addRow() takes a
        // printf-style format.
        for (const auto &[operation, method, path] : {
                 std::tuple { "tickets", "GET", "/support/tickets" },
                 std::tuple { "thread", "GET", "/support/tickets/42" },
                 std::tuple { "reply", "POST", "/support/tickets/42/messages" },
                 std::tuple { "create", "POST", "/support/tickets" },
                 std::tuple { "devices", "GET", "/corp/wards/9/devices" },
                 std::tuple { "add", "POST", "/corp/employees" },
                 std::tuple { "remove", "DELETE", "/corp/wards/9" },
                 std::tuple { "switch off", "POST", "/corp/wards/9/status" },
                 std::tuple { "drop device", "DELETE", "/corp/wards/9/devices/12" },
             })
            QTest::addRow("%s", operation) << QString::fromLatin1(operation) << QByteArray(method) << path;
    }
    void failuresPassThrough()
    {
        QFETCH(QString, operation);
        QFETCH(QByteArray, method);
        QFETCH(QString, path);
        // A refusal is an answer: its "detail" text reaches the caller together with the status,
        // and after the single request no other domain is tried.
        Rig refused;
        refused.answer(method, path, 403, R"({"detail":"Нет доступа"})");
        QCOMPARE(run(refused, operation), QStringLiteral("ApiException 403: Нет доступа"));
        QCOMPARE(refused.http.requests.size(), 1);
        // No route anywhere: every domain is unreachable.
        Rig offline;
        QCOMPARE(run(offline, operation), "Failure: " + noLink);
        // One request per domain: an unreachable domain moves the client on to the next, and none
        // is tried twice before the sentence is given.
        QCOMPARE(offline.http.requests.size(), domains.size());
    }

    // "path" is the exact encoded path expected on the wire. The name rows check that a file name
    // always ends up as one path segment below /support/files/, whatever characters it holds.
    void supportFile_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("expected");
        // The bytes include a zero, a line break pair and 0xff, so handling them as text anywhere
        // on the way would change the result.
        QTest::addRow("200 → the bytes unchanged") << "a1.png" << 200 << "/support/files/a1.png"
                                                   << "bytes 89504e470d0a00ff";
        // The error rows are answered with the same picture bytes as the successful one, so the
        // sentence cannot come from the body. The client supplies it and keeps the real status
        // code beside it.
        QTest::addRow("404 → picture unavailable") << "a1.png" << 404 << "/support/files/a1.png"
                                                   << "ApiException 404: Картинка недоступна";
        QTest::addRow("500 → picture unavailable") << "a1.png" << 500 << "/support/files/a1.png"
                                                   << "ApiException 500: Картинка недоступна";
        // Each slash becomes %2F while the dots stay as they are. With its slashes encoded, the
        // name is one long segment and the dots in it no longer mean a parent folder.
        QTest::addRow("a name with slashes stays one segment")
            << "../../auth/logout" << 200 << "/support/files/..%2F..%2Fauth%2Flogout"
            << "bytes 89504e470d0a00ff";
        QTest::addRow("query and fragment characters stay in the name") << "a?b#c" << 200 << "/support/files/a%3Fb%23c"
                                                                        << "bytes 89504e470d0a00ff";
        // The percent sign is itself encoded, so %2F in the name goes out as %252F. Were it left
        // alone, the server would decode it into a slash.
        QTest::addRow("escapes in the name are sent as text, never decoded")
            << "%2F..%2Fauth" << 200 << "/support/files/%252F..%252Fauth"
            << "bytes 89504e470d0a00ff";
        QTest::addRow("encoded dots stay a name") << "%2e%2e" << 200 << "/support/files/%252e%252e"
                                                  << "bytes 89504e470d0a00ff";
        QTest::addRow("a lone percent sign") << "100%" << 200 << "/support/files/100%25"
                                             << "bytes 89504e470d0a00ff";
        QTest::addRow("a backslash stays in the name") << "..\\auth" << 200 << "/support/files/..%5Cauth"
                                                       << "bytes 89504e470d0a00ff";
    }
    void supportFile()
    {
        QFETCH(QString, name);
        QFETCH(int, status);
        QFETCH(QString, path);
        QFETCH(QString, expected);
        Rig rig;
        rig.answer("GET", path, status, QByteArray::fromHex("89504e470d0a00ff"));
        const std::function<QString(const QByteArray &)> describe
            = [](const QByteArray &bytes) { return "bytes " + QString::fromLatin1(bytes.toHex()); };
        QCOMPARE(outcome(rig.clock, rig.api.supportFile(name), describe), expected);
        QCOMPARE(rig.http.requests.size(), 1);
        const auto &sent = rig.http.requests[0];
        QCOMPARE(sent.url.toString(QUrl::FullyEncoded), QStringLiteral("https://api.corvane.test") + path);
        // The full 20 seconds apply to the first domain. supportFileTransportFailureIsUnmapped()
        // shows the shorter limit for the ones after it.
        QCOMPARE(sent.timeout, Millis(20s));
        QVERIFY(sent.headers.contains({ "Authorization", "Bearer tok-1" }));
    }

    // Encoding cannot help with these names. Dots are not escaped in a URL, so "." and ".." as
    // whole segments point to the folder or its parent, and an empty name leaves the folder
    // address itself.
    void supportFileNamesThatWouldLeaveTheFolderAreRefused_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addRow("empty") << "";
        QTest::addRow("dot") << ".";
        QTest::addRow("dot dot") << "..";
    }
    void supportFileNamesThatWouldLeaveTheFolderAreRefused()
    {
        QFETCH(QString, name);
        Rig rig;
        const std::function<QString(const QByteArray &)> describe = [](const QByteArray &) { return QString(); };
        QCOMPARE(
            outcome(rig.clock, rig.api.supportFile(name), describe), QStringLiteral("Failure: Картинка недоступна"));
        // The refusal has to come before anything is sent. The message alone would not prove that,
        // as the same sentence is also used for error statuses.
        QVERIFY(rig.http.requests.isEmpty());
    }

    // Not through the request core: transport failures are not turned into
    // sentences, and the later domains get the shorter limit.
    void supportFileTransportFailureIsUnmapped()
    {
        Rig rig;
        // Every domain gets a route that stays silent, so the client runs into its own time limit
        // on each of them and is not told that the domain is unreachable.
        for (const QString &domain : domains)
            rig.http.neverAnswer("GET", QStringLiteral("https://api.%1/support/files/a1.png").arg(domain));
        const std::function<QString(const QByteArray &)> describe = [](const QByteArray &) { return QString(); };
        // The caller sees the raw HttpError of kind timeout. Operations that go through run() and
        // find no reachable domain end in a Failure with a ready sentence instead.
        QCOMPARE(outcome(rig.clock, rig.api.supportFile(QStringLiteral("a1.png")), describe),
            QStringLiteral("HttpError %1").arg(int(HttpError::Kind::timeout)));
        QList<Millis> limits;
        for (const auto &sent : rig.http.requests)
            limits << sent.timeout;
        // Three entries mean each domain was asked once, in order: the first with 20 seconds, the
        // other two with 15. Adding a domain to testDomains would change this list.
        QCOMPARE(limits, (QList<Millis> { 20s, 15s, 15s }));
    }
};

// No GUI is needed, so a QCoreApplication is enough. The moc output is included below because the
// test class lives in this source file.
QTEST_GUILESS_MAIN(ApiSupportCorpTest)
#include "tst_api_support_corp.moc"
