/*
 * Checks the admin calls of ApiClient against a fake HTTP client on a fake clock: what a call
 * sends and what it makes of the answer. For the sending side, requests() looks an operation up by
 * name, runs it and compares the single recorded request with its row. For the answers, canned
 * bodies go through Rig::outcome(), which turns a value, a service error or a format error into
 * one string, so that one expected column covers success and failure alike. Cases that send
 * requests build a Rig of their own and register the answer before the call.
 */
#include "api/api_exception.h"
#include "api/api_format_error.h"
#include "api/client.h"
#include "api/endpoints.h"
#include "api/form_query.h"
#include "api_rig.h"
#include "fake_clock.h"
#include "fake_http_client.h"
#include "fake_secret_store.h"
#include "fake_settings_store.h"
#include "fake_system_info.h"
#include "platform/service_config.h"
#include "sync_await.h"

#include <QTest>

using namespace corvane;
using corvane::test::syncAwait;

namespace {

// Scheme and host the client is expected to derive from the domain `corvane.test`. Answers are
// registered under it and the sent URLs are compared with it.
const QString host = QStringLiteral("https://api.corvane.test");

// An ApiClient on one domain, in virtual time.
struct Rig : corvane::test::ApiRig {
    Rig()
        : ApiRig({ QStringLiteral("corvane.test") })
    {
    }

    // `target` is a path, with or without a query.
    void answer(const QByteArray &method, const QString &target, const QByteArray &body, int status = 200)
    {
        // The query is cut off: `/admin/users?q=a+b` registers an answer for `/admin/users`. The
        // query itself is checked in requests(), against the recorded URL.
        http.answer(method, host + target.section(QLatin1Char('?'), 0, 0), status, body);
    }

    // Waits for `task` and puts its end in words: `describe` of the value, the status and detail
    // of an ApiException, or "format failure". Other exceptions, such as the one syncAwait()
    // throws at its time limit, pass through and cannot be mistaken for an expected text.
    template<typename T> QString outcome(QCoro::Task<T> task, const std::function<QString(const T &)> &describe)
    {
        try {
            return describe(syncAwait(clock, std::move(task)));
        } catch (const ApiException &e) {
            return QStringLiteral("ApiException %1: %2").arg(e.statusCode()).arg(e.detail());
        } catch (const ApiFormatError &) {
            return QStringLiteral("format failure");
        }
    }
};

// Starts one operation and waits for it; parse failures of the generic
// answer do not matter to what was sent.
template<typename T> void attempt(Rig &rig, QCoro::Task<T> task)
{
    // Only the format error is dropped. An ApiException or the time limit of syncAwait() still
    // escapes to the test.
    try {
        syncAwait(rig.clock, std::move(task));
    } catch (const ApiFormatError &) {
    }
}

using Operation = std::function<void(Rig &)>;

// The keys are the texts that requests_data() uses as row names, so a new entry needs a row there
// too, or it is never run. Each entry takes the Rig as an argument, so the call is made only when
// requests() runs it, after the answer has been registered.
const QHash<QString, Operation> operations {
    { "charts 7", [](Rig &r) { attempt(r, r.api.adminCharts(7)); } },
    { "stats", [](Rig &r) { attempt(r, r.api.adminStats()); } },
    { "system", [](Rig &r) { attempt(r, r.api.adminSystem()); } },
    { "users ''", [](Rig &r) { attempt(r, r.api.adminUsers(QString())); } },
    { "users 'a b'", [](Rig &r) { attempt(r, r.api.adminUsers(QStringLiteral("a b"))); } },
    { "users 'Иван & co/1?'", [](Rig &r) { attempt(r, r.api.adminUsers(QStringLiteral("Иван & co/1?"))); } },
    { "user detail 42", [](Rig &r) { attempt(r, r.api.adminUserDetail(42)); } },
    { "delete user 42", [](Rig &r) { attempt(r, r.api.adminDeleteUser(42)); } },
    { "disable user 42", [](Rig &r) { attempt(r, r.api.adminSetUserStatus(42, QStringLiteral("disabled"))); } },
    { "reset traffic 42", [](Rig &r) { attempt(r, r.api.adminResetTraffic(42)); } },
    { "device limit 42 none", [](Rig &r) { attempt(r, r.api.adminSetDeviceLimit(42, std::nullopt)); } },
    { "device limit 42 5", [](Rig &r) { attempt(r, r.api.adminSetDeviceLimit(42, 5)); } },
    { "extend 42 30", [](Rig &r) { attempt(r, r.api.adminExtendUser(42, 30)); } },
    { "sub link 42", [](Rig &r) { attempt(r, r.api.adminSubLink(42)); } },
    { "unlink 42 9", [](Rig &r) { attempt(r, r.api.adminUnlinkDevice(42, 9)); } },
    { "payments", [](Rig &r) { attempt(r, r.api.adminPayments()); } },
    { "consents ''", [](Rig &r) { attempt(r, r.api.adminConsents(QString())); } },
    { "consents 'a+b@x.test'", [](Rig &r) { attempt(r, r.api.adminConsents(QStringLiteral("a+b@x.test"))); } },
    { "leads", [](Rig &r) { attempt(r, r.api.adminLeads()); } },
    { "lead 7 in work", [](Rig &r) { attempt(r, r.api.adminSetLeadStatus(7, QStringLiteral("in_work"))); } },
    { "servers", [](Rig &r) { attempt(r, r.api.adminServers()); } },
    { "reconnect 3", [](Rig &r) { attempt(r, r.api.adminReconnectServer(3)); } },
    { "installs 30", [](Rig &r) { attempt(r, r.api.adminInstalls(30)); } },
    { "publish", [](Rig &r) { attempt(r, r.api.publishAnnouncement("Hi", "Line 1", true)); } },
    { "clear announcement", [](Rig &r) { attempt(r, r.api.clearAnnouncement()); } },
    { "support summary", [](Rig &r) { attempt(r, r.api.adminSupportSummary()); } },
    { "support tickets all ''", [](Rig &r) { attempt(r, r.api.adminSupportTickets("all", QString())); } },
    { "support tickets open 'a b'", [](Rig &r) { attempt(r, r.api.adminSupportTickets("open", "a b")); } },
    { "support thread 5", [](Rig &r) { attempt(r, r.api.adminSupportThread(5)); } },
    { "support reply 5", [](Rig &r) { attempt(r, r.api.adminSupportReply(5, QStringLiteral("Готово"))); } },
    { "support reply 5 picture only",
        [](Rig &r) { attempt(r, r.api.adminSupportReply(5, QString(), QByteArray("\xfb\xff"))); } },
    { "support status 5 resolved",
        [](Rig &r) { attempt(r, r.api.adminSupportStatus(5, QStringLiteral("resolved"))); } },
};

// Identity, for calls whose value is already the text to compare.
QString describeText(const QString &text)
{
    return text;
}

// Keeps three outcomes apart: an empty optional, where the service did not say, must not read as
// "not pushed".
QString describePushed(const std::optional<bool> &pushed)
{
    return pushed ? (*pushed ? QStringLiteral("pushed") : QStringLiteral("not pushed")) : QStringLiteral("unknown");
}

// Joins the ids in list order, so users 3 and 1 give "3 1" and a changed order shows up in the
// comparison. An empty list gives an empty text.
QString describeUsers(const QList<AdminUser> &users)
{
    QStringList ids;
    for (const AdminUser &user : users)
        ids << QString::number(user.id);
    return ids.join(QLatin1Char(' '));
}

} // namespace

// Qt Test runs a slot once for each row of the `_data` slot with the same name; the slots without
// such a partner run once.
class ApiAdminTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void formQueryValue_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::addRow("empty") << ""
                               << "";
        QTest::addRow("kept marks") << "aZ09-_.!~*'()"
                                    << "aZ09-_.!~*'()";
        // Since a space is written as `+`, a real `+` has to become %2B. Otherwise "a b" and "a+b"
        // would give the same query.
        QTest::addRow("space is plus, plus is escaped") << "a b+c"
                                                        << "a+b%2Bc";
        // Left bare, `&` would end the value, `#` would end the query and `%` would read as the
        // start of an escape.
        QTest::addRow("query delimiters") << "&=?#/%"
                                          << "%26%3D%3F%23%2F%25";
        // Each byte is escaped on its own: Ж is D0 96, ё is D1 91, and € takes the three bytes E2
        // 82 AC.
        QTest::addRow("UTF-8 bytes in upper-case hex") << "Жё€"
                                                       << "%D0%96%D1%91%E2%82%AC";
        QTest::addRow("control characters") << "\n\t"
                                            << "%0A%09";
    }
    void formQueryValue()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(corvane::formQueryValue(text), expected);
    }

    void requests_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QString>("target");
        // Empty for a request without a body.
        QTest::addColumn<QByteArray>("body");
        // `operation` is both the row's name and the key into `operations`. Passing it through
        // "%s" keeps a percent sign in a name from being read as a format, and fromUtf8() keeps
        // the Cyrillic key equal to the one in the table.
        auto row = [](const char *operation, const QByteArray &method, const QString &target, const QByteArray &body) {
            QTest::addRow("%s", operation) << QString::fromUtf8(operation) << method << target << body;
        };
        row("charts 7", "GET", "/admin/charts?days=7", "");
        row("stats", "GET", "/admin/stats", "");
        row("system", "GET", "/admin/system", "");
        // An empty search leaves the `q` parameter out altogether instead of sending `q=`.
        row("users ''", "GET", "/admin/users", "");
        row("users 'a b'", "GET", "/admin/users?q=a+b", "");
        // Marks inside a search must not change the shape of the URL: `&`, `/` and `?` go out as
        // %26, %2F and %3F, and the blanks as `+`.
        row("users 'Иван & co/1?'", "GET", "/admin/users?q=%D0%98%D0%B2%D0%B0%D0%BD+%26+co%2F1%3F", "");
        row("user detail 42", "GET", "/admin/users/42/detail", "");
        row("delete user 42", "DELETE", "/admin/users/42", "");
        row("disable user 42", "POST", "/admin/users/42/status", R"({"status":"disabled"})");
        // A POST that has nothing to say still carries an empty JSON object, while the GET and
        // DELETE rows have no body.
        row("reset traffic 42", "POST", "/admin/users/42/reset-traffic", "{}");
        // "No limit" is sent as an explicit null; the member is not left out.
        row("device limit 42 none", "POST", "/admin/users/42/device-limit", R"({"limit":null})");
        row("device limit 42 5", "POST", "/admin/users/42/device-limit", R"({"limit":5})");
        row("extend 42 30", "POST", "/admin/users/42/extend", R"({"days":30})");
        row("sub link 42", "POST", "/admin/users/42/sub-link", "{}");
        row("unlink 42 9", "DELETE", "/admin/users/42/devices/9", "");
        row("payments", "GET", "/admin/payments", "");
        row("consents ''", "GET", "/admin/consents", "");
        row("consents 'a+b@x.test'", "GET", "/admin/consents?email=a%2Bb%40x.test", "");
        row("leads", "GET", "/admin/leads", "");
        row("lead 7 in work", "POST", "/admin/leads/7/status", R"({"status":"in_work"})");
        row("servers", "GET", "/admin/servers", "");
        row("reconnect 3", "POST", "/admin/servers/3/reconnect", "{}");
        row("installs 30", "GET", "/admin/installs?days=30", "");
        row("publish", "POST", "/admin/announcement", R"({"title":"Hi","body":"Line 1","push":true})");
        row("clear announcement", "DELETE", "/admin/announcement", "");
        row("support summary", "GET", "/admin/support/summary", "");
        // Unlike the user and consent searches, the ticket list keeps an empty `q=` in its query.
        row("support tickets all ''", "GET", "/admin/support/tickets?status=all&q=", "");
        row("support tickets open 'a b'", "GET", "/admin/support/tickets?status=open&q=a+b", "");
        row("support thread 5", "GET", "/admin/support/tickets/5", "");
        row("support reply 5", "POST", "/admin/support/tickets/5/messages", R"({"text":"Готово"})");
        // The picture goes as standard base64: the bytes FB FF give `+/8=`, where the URL-safe
        // alphabet would give `-_8=`. The empty `text` is still sent, while the row above shows
        // that `image` is left out when there is no picture.
        row("support reply 5 picture only", "POST", "/admin/support/tickets/5/messages",
            R"({"text":"","image":"+/8="})");
        row("support status 5 resolved", "POST", "/admin/support/tickets/5/status", R"({"status":"resolved"})");
    }
    // Runs one operation against one registered answer. The count of requests comes first: it
    // shows that the call sent exactly one, so first() is the request the row describes.
    void requests()
    {
        QFETCH(QString, operation);
        QFETCH(QByteArray, method);
        QFETCH(QString, target);
        QFETCH(QByteArray, body);
        Rig rig;
        rig.secrets.values.insert(QStringLiteral("auth_token"), QStringLiteral("tok-1"));
        // One body for all operations: it holds a list, a link and a flag, so that calls reading
        // these can parse it. Where it does not fit, as with the statistics, attempt() drops the
        // format error.
        rig.answer(method, target, R"({"result":[],"url":"https:\/\/sub.corvane.test/s/1","pushed":true})");
        // value() of an unknown key would give an empty std::function, and calling that throws; a
        // row without an operation is reported here instead.
        QVERIFY(operations.contains(operation));
        operations.value(operation)(rig);
        QCOMPARE(rig.http.requests.size(), 1);
        const auto &sent = rig.http.requests.first();
        QCOMPARE(sent.method, method);
        // FullyEncoded keeps the escapes as they are in the URL. The default form would turn
        // %D0%98 back into a letter, and the comparison with the escaped target would fail.
        QCOMPARE(sent.url.toString(QUrl::FullyEncoded), host + target);
        QCOMPARE(sent.body, body);
        // No mark of a staff request: the ordinary identity headers.
        QVERIFY(sent.headers == rig.api.headers());
    }

    void subLink_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QString>("expected");
        // The raw string leaves `\/` in the JSON, where it is an escape for a plain slash. The
        // expected link has no backslashes, so the escape must have been resolved.
        QTest::addRow("url given") << QByteArray(R"({"url":"https:\/\/sub.corvane.test/s/1"})")
                                   << "https://sub.corvane.test/s/1";
        // The link is required: a missing one, a null and a number all fail, and none of them
        // turns into an empty text.
        QTest::addRow("url missing") << QByteArray("{}") << "format failure";
        QTest::addRow("url null") << QByteArray(R"({"url":null})") << "format failure";
        QTest::addRow("url not text") << QByteArray(R"({"url":5})") << "format failure";
    }
    void subLink()
    {
        QFETCH(QByteArray, answer);
        QFETCH(QString, expected);
        Rig rig;
        rig.answer("POST", "/admin/users/1/sub-link", answer);
        // std::function is spelled out because outcome() deduces T from this argument as well, and
        // a bare function name does not match that parameter.
        QCOMPARE(rig.outcome(rig.api.adminSubLink(1), std::function(describeText)), expected);
    }

    void publishAnnouncement_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QString>("expected");
        QTest::addRow("pushed true") << QByteArray(R"({"pushed":true})") << "pushed";
        QTest::addRow("pushed false") << QByteArray(R"({"pushed":false})") << "not pushed";
        // Null and a missing flag both mean that the service did not say. Text and numbers are not
        // converted to a flag; they fail, even "true" and 1.
        QTest::addRow("pushed null") << QByteArray(R"({"pushed":null})") << "unknown";
        QTest::addRow("pushed absent") << QByteArray(R"({"ok":true})") << "unknown";
        QTest::addRow("pushed as text fails") << QByteArray(R"({"pushed":"true"})") << "format failure";
        QTest::addRow("pushed as 1 fails") << QByteArray(R"({"pushed":1})") << "format failure";
    }
    void publishAnnouncement()
    {
        QFETCH(QByteArray, answer);
        QFETCH(QString, expected);
        Rig rig;
        rig.answer("POST", "/admin/announcement", answer);
        QCOMPARE(rig.outcome(rig.api.publishAnnouncement("T", "B", false), std::function(describePushed)), expected);
    }

    void userList_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QString>("expected");
        // `a` has the higher id, so a list sorted by id would read "1 3" in the first row and
        // fail.
        const QByteArray a = R"({"id":3,"marzban_username":"c","created_at":1})";
        const QByteArray b = R"({"id":1,"marzban_username":"a","created_at":1})";
        QTest::addRow("order of the array kept") << "{\"result\":[" + a + "," + b + "]}"
                                                 << "3 1";
        // The list may come bare or under `result`; both forms give the same users.
        QTest::addRow("bare array") << "[" + b + "," + a + "]"
                                    << "1 3";
        QTest::addRow("result not an array") << QByteArray(R"({"result":{"id":1}})") << "format failure";
        QTest::addRow("result missing") << QByteArray("{}") << "format failure";
        QTest::addRow("element not an object") << "[" + a + ",7]"
                                               << "format failure";
        // The id 2.0 is refused though its value is whole, and the good element before it is not
        // handed out either: the caller gets all users or an error.
        QTest::addRow("one bad element fails the whole list")
            << "[" + a + R"(,{"id":2.0,"marzban_username":"b","created_at":1}])"
            << "format failure";
        QTest::addRow("service error reaches the caller unchanged")
            << QByteArray(R"({"detail":"Недостаточно прав"})") << "ApiException 403: Недостаточно прав";
    }
    void userList()
    {
        QFETCH(QByteArray, answer);
        QFETCH(QString, expected);
        Rig rig;
        // The body decides the status: only the row with the service error contains `detail`, and
        // it goes out as 403, the others as 200.
        rig.answer("GET", "/admin/users", answer, answer.contains("detail") ? 403 : 200);
        QCOMPARE(rig.outcome(rig.api.adminUsers(QString()), std::function(describeUsers)), expected);
    }

    void supportSummary_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QString>("expected");
        QTest::addRow("empty object: all zero") << QByteArray("{}") << "0 0 0";
        // The counts are lenient about numbers but not about types: 2.9 is cut to 2 and null
        // counts as 0, while the text "3" in the next row fails. The order printed is in progress,
        // open, unread.
        QTest::addRow("numbers cut, null is zero")
            << QByteArray(R"({"in_progress":2.9,"open":3,"unread":null})") << "2 3 0";
        QTest::addRow("count as text fails") << QByteArray(R"({"open":"3"})") << "format failure";
    }
    void supportSummary()
    {
        QFETCH(QByteArray, answer);
        QFETCH(QString, expected);
        Rig rig;
        rig.answer("GET", "/admin/support/summary", answer);
        // Declared with its full type, not `auto`, because outcome() cannot deduce T from a bare
        // lambda.
        const std::function<QString(const AdminSupportSummary &)> describe = [](const AdminSupportSummary &s) {
            return QStringLiteral("%1 %2 %3").arg(s.inProgress).arg(s.open).arg(s.unread);
        };
        QCOMPARE(rig.outcome(rig.api.adminSupportSummary(), describe), expected);
    }

    // For tickets a missing or null `result` means an empty list, whereas adminUsers() treats a
    // missing one as a format failure.
    void staffTicketsWithoutAListAreNone()
    {
        for (const QByteArray &answer : { QByteArray("{}"), QByteArray(R"({"result":null})") }) {
            Rig rig;
            rig.answer("GET", "/admin/support/tickets", answer);
            QVERIFY(syncAwait(rig.clock, rig.api.adminSupportTickets("all", QString())).isEmpty());
        }
    }

    // These calls hand the JSON on instead of reading it into a record, so the member `extra`, its
    // null and the order of members must all survive. The bare array of the installs is the
    // exception: it comes back wrapped in an object under `result`.
    void detailAnswersAreHandedOverUnchanged()
    {
        Rig rig;
        const QByteArray detail = R"({"user":{"id":42},"devices":[{"id":9}],"payments":[],"extra":null})";
        rig.answer("GET", "/admin/users/42/detail", detail);
        // Registered under the bare path, although adminInstalls(7) asks with a `days` query.
        rig.answer("GET", "/admin/installs", R"([{"day":"01.05","count":2}])");
        QCOMPARE(jsonBytes(syncAwait(rig.clock, rig.api.adminUserDetail(42))), detail);
        QCOMPARE(jsonBytes(syncAwait(rig.clock, rig.api.adminInstalls(7))),
            QByteArray(R"({"result":[{"day":"01.05","count":2}]})"));
    }
};

// A QCoreApplication is enough, as no test here opens a window. The .moc include has to follow
// because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(ApiAdminTest)
#include "tst_api_admin.moc"
