/*
 * Checks what the API client sends and what its callers get back, with fakes standing in for HTTP,
 * the clock, secrets, settings and system information. Each test builds its own Rig, so nothing
 * carries over from one test or data row to the next. A test first registers the answers by method
 * and URL, then runs the client's coroutine to its end with syncAwait, and last compares the
 * result, the recorded requests and often the fake time. Table tests squeeze the result, whether
 * value or exception, into one text line, so success and failure rows share one column.
 */
#include "api/api_exception.h"
#include "api/api_format_error.h"
#include "api/client.h"
#include "api/endpoints.h"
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

const QStringList domains = corvane::test::testDomains;
const QString deviceId = QStringLiteral("00112233aabbccdd");
// Expected whenever an answer's body cannot be read as JSON, whatever its status: the same text
// goes with 200 and with 502.
const QString unavailable = QStringLiteral("Сервер временно недоступен — попробуйте через минуту");
const QString noLink = QStringLiteral("Нет связи с сервером — проверьте интернет");
// JSON fixtures write "//" as "\/\/": moc reads "//" inside a raw string as a
// comment and then loses the test class.

// An ApiClient on fakes with a known device identity.
struct Rig : corvane::test::ApiRig {
    // With an id already in the settings the client has no need to draw one, so header and body
    // texts can be compared literally. The test of id creation has to clear the settings first.
    Rig() { settings.setString(QStringLiteral("device_id"), deviceId); }

    // Writes straight into the secret store, under the key verifyCode also uses, so a test can be
    // signed in without any request being recorded.
    void signIn() { secrets.values.insert(QStringLiteral("auth_token"), QStringLiteral("tok-1")); }
    // The same outcome on all three API hosts.
    void everywhere(const QString &path, const std::function<void(const QString &url)> &set)
    {
        for (const QString &domain : domains)
            set(QStringLiteral("https://api.%1%2").arg(domain, path));
    }
    // Gives the first recorded request for that host and path, or null when there is none. The
    // pointer leads into http.requests, so it must not be used after another request has been
    // recorded.
    const FakeHttpClient::Recorded *sent(const QString &host, const QString &path) const
    {
        for (const auto &r : http.requests) {
            if (r.url.host() == host && r.url.path() == path)
                return &r;
        }
        return nullptr;
    }
};

// Keeps the order of the headers and puts no line feed after the last one, so comparing the text
// checks names, values, order and the absence of extra headers at once.
QString headerLines(const HttpHeaders &headers)
{
    QStringList lines;
    for (const auto &[name, value] : headers)
        lines << QString::fromUtf8(name + ": " + value);
    return lines.join(QLatin1Char('\n'));
}

// What a caller of an operation ends up with, as one comparable line.
template<typename T>
QString outcome(FakeClock &clock, QCoro::Task<T> task, const std::function<QString(const T &)> &describe)
{
    // Handlers are tried from top to bottom and the first match wins, so their order matters when
    // one is added. An exception of another type passes through and fails the test.
    try {
        // The task is moved because a QCoro task has a single owner. What the coroutine throws
        // comes out of syncAwait here, inside the try block, and the clock keeps the time at which
        // the task ended.
        return describe(syncAwait(clock, std::move(task)));
    } catch (const ApiException &e) {
        // The text shown to the user must be the detail itself. If the two differ, the line
        // returned here matches no expected value, so every ApiException row checks this as well.
        if (failureText(e) != e.detail())
            return QStringLiteral("text differs from detail");
        return QStringLiteral("ApiException %1: %2").arg(e.statusCode()).arg(e.detail());
    } catch (const Failure &e) {
        return QStringLiteral("Failure: ") + failureText(e);
    } catch (const ApiFormatError &) {
        return QStringLiteral("format failure");
    } catch (const HttpError &e) {
        // No row expects this line. It turns an HttpError that reaches the caller unexpectedly
        // into a readable mismatch that shows its kind as a number.
        return QStringLiteral("HttpError %1").arg(int(e.kind()));
    }
}

QString describeJson(const Json &json)
{
    return jsonText(json);
}

QString describeLinks(const QStringList &links)
{
    QStringList shown;
    // The loop takes a copy because replace changes the string in place. A carriage return becomes
    // visible text, so a row can state which links keep theirs.
    for (QString link : links)
        shown << link.replace(QLatin1Char('\r'), QStringLiteral("<CR>"));
    return shown.join(QStringLiteral(" | "));
}

} // namespace

// Qt Test runs each private slot as a test, and a slot named with the ending _data supplies the
// rows for the slot without it. The test body runs once per row.
class ApiClientTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void headers_data()
    {
        // Columns have to be declared before the first row, and each row must supply values in
        // this order and of exactly these types. The row name given to addRow is a printf format,
        // so a percent sign in it would have to be doubled.
        QTest::addColumn<bool>("signedIn");
        QTest::addColumn<QString>("version");
        QTest::addColumn<QString>("os");
        QTest::addColumn<QString>("expected");
        // These three headers are in every row. They sit between the optional Authorization and
        // the optional X-App-Version, which is why the rows add their own text on both sides.
        const QString tail = QStringLiteral("X-Device-Id: 00112233aabbccdd\nX-Device-Name: Windows\n"
                                            "X-App-Platform: windows\n");
        QTest::addRow("signed in, version known → every header in order")
            << true << "1.4.2"
            << "Windows 11 Pro 23H2 (22631)"
            << "Content-Type: application/json\nAuthorization: Bearer tok-1\n" + tail
                + "X-App-Version: 1.4.2\nX-Device-Model: Windows 11 Pro 23H2 (22631)";
        QTest::addRow("no token → no Authorization header at all")
            << false << "1.4.2"
            << "Windows 10"
            << "Content-Type: application/json\n" + tail + "X-App-Version: 1.4.2\nX-Device-Model: Windows 10";
        // An unknown version leaves the header out altogether; it is not sent with an empty value.
        QTest::addRow("no version → no X-App-Version header")
            << true << ""
            << "Windows 10"
            << "Content-Type: application/json\nAuthorization: Bearer tok-1\n" + tail + "X-Device-Model: Windows 10";
        // The input is 60 times a and 40 times b. Cutting at 80 leaves 60 a and 20 b, so the two
        // letters show that the front is what stays.
        QTest::addRow("100 printable characters → the first 80")
            << false << "" << QString(60, QLatin1Char('a')) + QString(40, QLatin1Char('b'))
            << "Content-Type: application/json\n" + tail + "X-Device-Model: " + QString(60, QLatin1Char('a'))
                + QString(20, QLatin1Char('b'));
        // Only printable ASCII survives: "~" is 0x7E and stays, DEL is 0x7F and goes. Removed
        // characters leave no substitute, so the spaces on both sides of the Cyrillic word end up
        // as two in a row, and x and y lose the tab between them.
        QTest::addRow("Cyrillic, tab, emoji and DEL removed; spaces and quotes stay")
            << false << ""
            << "Windows 11 Профессиональная \"x\"\t'y' 😀~\x7f"
            << "Content-Type: application/json\n" + tail + "X-Device-Model: Windows 11  \"x\"'y' ~";
    }
    void headers()
    {
        QFETCH(bool, signedIn);
        QFETCH(QString, version);
        QFETCH(QString, os);
        QFETCH(QString, expected);
        Rig rig;
        if (signedIn)
            rig.signIn();
        // Set after the rig has built its client, so the expected headers also show that version
        // and system name are not fixed when the client is constructed.
        rig.system.version = version;
        rig.system.os = os;
        rig.http.answer("GET", QStringLiteral("https://api.corvane.test/me"), 200, "{}");
        syncAwait(rig.clock, rig.api.request("GET", QStringLiteral("/me")));
        // Checked before indexing: QCOMPARE leaves the function on a mismatch, so the next line
        // cannot read from an empty list.
        QCOMPARE(rig.http.requests.size(), 1);
        QCOMPARE(headerLines(rig.http.requests[0].headers), expected);
    }

    void deviceIdIsMadeOnceFromSecureRandom()
    {
        Rig rig;
        // Drops the id that the Rig constructor stored; otherwise the client would return that one
        // and draw no random values.
        rig.settings.values.clear();
        // Each value becomes one hexadecimal digit: 0 gives "0", 10 gives "a", 15 gives "f".
        // Sixteen draws therefore make the sixteen characters expected below.
        rig.system.randomValues = { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15 };
        QCOMPARE(rig.api.deviceId(), QStringLiteral("0123456789abcdef"));
        QCOMPARE(rig.system.randomCalls, 16);
        QCOMPARE(rig.settings.string(QStringLiteral("device_id")), QStringLiteral("0123456789abcdef"));
        // The second call must return the same id with the count of draws still at 16, so it
        // reuses the id and does not make a new one.
        QCOMPARE(rig.api.deviceId(), QStringLiteral("0123456789abcdef"));
        QCOMPARE(rig.system.randomCalls, 16);
    }

    void requestAnswers_data()
    {
        // A JSON object passes through with its keys in order, and any other JSON value is put
        // under "result", so callers always get an object. A body that is not valid JSON ends in
        // an ApiException that carries the HTTP status, even when that status is 200.
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("expected");
        QTest::addRow("200 object → unchanged, key order kept")
            << 200 << QByteArray(R"({"b":1,"a":[true,null]})") << R"({"b":1,"a":[true,null]})";
        QTest::addRow("200 [1,2] → under result") << 200 << QByteArray("[1,2]") << R"({"result":[1,2]})";
        QTest::addRow("200 text → under result") << 200 << QByteArray(R"("ok")") << R"({"result":"ok"})";
        QTest::addRow("200 null → under result") << 200 << QByteArray("null") << R"({"result":null})";
        QTest::addRow("201 with Cyrillic text") << 201 << QByteArray(R"({"t":"Привет"})") << R"({"t":"Привет"})";
        QTest::addRow("200 empty body → unavailable") << 200 << QByteArray() << "ApiException 200: " + unavailable;
        // The byte 0xFF cannot occur in UTF-8, so the body is refused as a whole rather than read
        // with a replacement character.
        QTest::addRow("200 invalid UTF-8 → unavailable")
            << 200 << QByteArray("{\"a\":\"\xff\"}") << "ApiException 200: " + unavailable;
        QTest::addRow("200 two values → unavailable")
            << 200 << QByteArray("{} {}") << "ApiException 200: " + unavailable;
        // A parser that recursed without a limit could run out of stack here. The depth has to end
        // in the same failure as any other unreadable body.
        QTest::addRow("200 nested 100000 deep → unavailable, no crash")
            << 200 << QByteArray(100000, '[') + QByteArray(100000, ']') << "ApiException 200: " + unavailable;
        QTest::addRow("400 text detail → unchanged")
            << 400 << QByteArray(R"({"detail":"Неверный код"})") << "ApiException 400: Неверный код";
        // A detail that is not text is written out as compact JSON. The spaces and the line feed
        // of the body are gone in the expected text, which keeps the message on one line.
        QTest::addRow("422 list detail → its JSON text on one line")
            << 422 << QByteArray("{\"detail\": [ {\"loc\": [\"body\", \"email\"],\n \"msg\": \"bad\"} ]}")
            << R"(ApiException 422: [{"loc":["body","email"],"msg":"bad"}])";
        QTest::addRow("409 object detail → its JSON text")
            << 409 << QByteArray(R"({"detail":{"code":7}})") << R"(ApiException 409: {"code":7})";
        // A null detail counts as no detail, so the message falls back to the general text with
        // the status number, just as for an empty object or a list.
        QTest::addRow("409 detail null → server error")
            << 409 << QByteArray(R"({"detail":null})") << "ApiException 409: Ошибка сервера (409)";
        QTest::addRow("500 {} → server error") << 500 << QByteArray("{}") << "ApiException 500: Ошибка сервера (500)";
        QTest::addRow("401 list → server error")
            << 401 << QByteArray("[1]") << "ApiException 401: Ошибка сервера (401)";
        // Unlike the 403 page in requestTransportFailures, a 502 page counts as an answer from the
        // server: its status is reported and the failure is not "no link".
        QTest::addRow("502 HTML of a proxy → unavailable")
            << 502 << QByteArray("<html><body>Bad Gateway</body></html>") << "ApiException 502: " + unavailable;
    }
    void requestAnswers()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, expected);
        Rig rig;
        rig.http.answer("GET", QStringLiteral("https://api.corvane.test/x"), status, body);
        // T is named explicitly because it cannot be deduced from a plain function such as
        // describeJson. Tests that hold their describer in a std::function can leave it out.
        QCOMPARE(outcome<Json>(rig.clock, rig.api.request("GET", QStringLiteral("/x")), describeJson), expected);
    }

    void requestTransportFailures_data()
    {
        QTest::addColumn<QString>("failure");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<qint64>("finishedAt");
        // The first host gets 12 s and the two others 8 s each, so the failure comes at 12000 +
        // 8000 + 8000 = 28000 ms. In the other rows the hosts fail at once and the clock stays at
        // 0.
        QTest::addRow("all time out → slow server, after 12 + 8 + 8 s")
            << "timeout"
            << "Failure: Сервер долго не отвечает — проверьте интернет" << 28000LL;
        QTest::addRow("all refuse → no link") << "refused"
                                              << "Failure: " + noLink << 0LL;
        QTest::addRow("all reset → no link") << "reset"
                                             << "Failure: " + noLink << 0LL;
        QTest::addRow("all TLS failures → no link") << "tls"
                                                    << "Failure: " + noLink << 0LL;
        // Status 451 and an HTML 403 are treated like a host that cannot be reached: the client
        // moves on to the next domain, and when all of them do it, the caller sees "no link"
        // instead of an ApiException.
        QTest::addRow("all 451 → no link") << "451"
                                           << "Failure: " + noLink << 0LL;
        QTest::addRow("all 403 HTML → no link") << "403"
                                                << "Failure: " + noLink << 0LL;
    }
    void requestTransportFailures()
    {
        QFETCH(QString, failure);
        QFETCH(QString, expected);
        QFETCH(qint64, finishedAt);
        Rig rig;
        rig.everywhere(QStringLiteral("/x"), [&](const QString &url) {
            if (failure == QStringLiteral("timeout"))
                rig.http.neverAnswer("GET", url);
            else if (failure == QStringLiteral("refused"))
                rig.http.fail("GET", url, HttpError::Kind::connection);
            else if (failure == QStringLiteral("reset"))
                rig.http.fail("GET", url, HttpError::Kind::client);
            else if (failure == QStringLiteral("tls"))
                rig.http.fail("GET", url, HttpError::Kind::tls);
            else
                rig.http.answer("GET", url, failure.toInt(), "<html></html>", { { "Content-Type", "text/html" } });
        });
        QCOMPARE(outcome<Json>(rig.clock, rig.api.request("GET", QStringLiteral("/x")), describeJson), expected);
        // One request for each domain: no host is asked twice, and none is skipped after a
        // failure.
        QCOMPARE(rig.http.requests.size(), 3);
        QCOMPARE(rig.clock.now(), finishedAt);
    }

    void unusablePathPassesUnchanged()
    {
        Rig rig;
        // The raw space makes the address unusable. Trying another domain would not help, so the
        // HttpError reaches the caller as it is, without becoming a Failure and without any
        // request being sent.
        QVERIFY_THROWS_EXCEPTION(HttpError, syncAwait(rig.clock, rig.api.request("GET", QStringLiteral("/a b"))));
        QVERIFY(rig.http.requests.isEmpty());
    }

    void requestBodies_data()
    {
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QString>("body");
        QTest::addColumn<QByteArray>("sentMethod");
        QTest::addColumn<QByteArray>("sentBody");
        // A body given with GET is dropped silently. In the body column an empty text means that
        // the caller passes no body at all.
        QTest::addRow("GET sends no body") << QByteArray("GET") << R"({"a":1})" << QByteArray("GET") << QByteArray();
        QTest::addRow("DELETE sends no body") << QByteArray("DELETE") << "" << QByteArray("DELETE") << QByteArray();
        QTest::addRow("POST without a body sends {}")
            << QByteArray("POST") << "" << QByteArray("POST") << QByteArray("{}");
        QTest::addRow("POST body as given, key order kept, UTF-8")
            << QByteArray("POST") << R"({"text":"Привет","image":null,"n":1.5})" << QByteArray("POST")
            << QByteArray(R"({"text":"Привет","image":null,"n":1.5})");
        // PATCH is recorded as POST with its body intact. A new HTTP method therefore cannot be
        // used merely by passing its name.
        QTest::addRow("any other method goes as POST")
            << QByteArray("PATCH") << R"({"a":1})" << QByteArray("POST") << QByteArray(R"({"a":1})");
    }
    void requestBodies()
    {
        QFETCH(QByteArray, method);
        QFETCH(QString, body);
        QFETCH(QByteArray, sentMethod);
        QFETCH(QByteArray, sentBody);
        Rig rig;
        // Registered for the method that should be sent, not the one passed in, and without the
        // query that the request carries.
        rig.http.answer(sentMethod, QStringLiteral("https://api.corvane.test/x"), 200, "{}");
        // Stays empty for rows without a body, so the client sees "no body" as distinct from an
        // empty JSON object.
        std::optional<Json> given;
        if (!body.isEmpty())
            given = parseJsonText(body.toUtf8());
        syncAwait(rig.clock, rig.api.request(method, QStringLiteral("/x?q=a%20b"), given));
        QCOMPARE(rig.http.requests.size(), 1);
        const auto &sent = rig.http.requests[0];
        QCOMPARE(sent.method, sentMethod);
        QCOMPARE(sent.body, sentBody);
        // Compared in fully encoded form to show that the query passes through untouched: "%20"
        // becomes neither a bare space nor "%2520".
        QCOMPARE(sent.url.toString(QUrl::FullyEncoded), QStringLiteral("https://api.corvane.test/x?q=a%20b"));
        QCOMPARE(sent.timeout, 12s);
        // The client sets a limit on the size of an answer: 32 MiB, which is 33554432 bytes.
        // Subscriptions get half of that.
        QCOMPARE(sent.maxBodyBytes, 32 * 1024 * 1024);
    }

    void list_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("expected");
        // A bare list and a list under "result" give callers the same elements. There is no
        // partial result: one element that is not an object fails the whole list, and a missing
        // "result" is a format failure, not an empty list.
        QTest::addRow("bare list of objects") << QByteArray(R"([{"id":1},{"id":2}])") << R"({"id":1} {"id":2})";
        QTest::addRow("result list of objects") << QByteArray(R"({"result":[{"id":1}]})") << R"({"id":1})";
        QTest::addRow("empty list") << QByteArray("[]") << "";
        QTest::addRow("result missing") << QByteArray("{}") << "format failure";
        QTest::addRow("result not a list") << QByteArray(R"({"result":{"id":1}})") << "format failure";
        QTest::addRow("element not an object") << QByteArray(R"([{"id":1},2])") << "format failure";
    }
    void list()
    {
        QFETCH(QByteArray, body);
        QFETCH(QString, expected);
        Rig rig;
        rig.http.answer("GET", QStringLiteral("https://api.corvane.test/corp/wards"), 200, body);
        // Spelled out as a std::function, so that outcome can deduce its type parameter from it.
        const std::function<QString(const QList<Json> &)> describe = [](const QList<Json> &items) {
            QStringList shown;
            for (const Json &item : items)
                shown << jsonText(item);
            return shown.join(QLatin1Char(' '));
        };
        QCOMPARE(outcome(rig.clock, rig.api.list(QStringLiteral("/corp/wards")), describe), expected);
    }

    void verifyCode_data()
    {
        QTest::addColumn<QByteArray>("answer");
        // The row values below are written as std::optional<QString> as well, since their type has
        // to match the column exactly. An empty optional means that no token may be left.
        QTest::addColumn<std::optional<QString>>("stored");
        QTest::addColumn<bool>("fails");
        QTest::addRow("token sent → stored")
            << QByteArray(R"({"token":"t-9"})") << std::optional<QString>("t-9") << false;
        QTest::addRow("200 without token → fails, nothing stored")
            << QByteArray("{}") << std::optional<QString>() << true;
        QTest::addRow("token not a text → fails, nothing stored")
            << QByteArray(R"({"token":42})") << std::optional<QString>() << true;
    }
    void verifyCode()
    {
        QFETCH(QByteArray, answer);
        QFETCH(std::optional<QString>, stored);
        QFETCH(bool, fails);
        Rig rig;
        rig.http.answer("POST", QStringLiteral("https://api.corvane.test/auth/verify-code"), 200, answer);
        bool failed = false;
        // Only the format failure is expected. Any other exception leaves the test function and
        // counts as an error.
        try {
            syncAwait(rig.clock, rig.api.verifyCode(QStringLiteral("a@corvane.test"), QStringLiteral("123456")));
        } catch (const ApiFormatError &) {
            failed = true;
        }
        QCOMPARE(failed, fails);
        // Read through the client and then directly from the secret store, so a token held only in
        // memory would not pass.
        QCOMPARE(rig.api.token(), stored);
        QCOMPARE(rig.secrets.value(QStringLiteral("auth_token")), stored);
        // The token never lands in the plain settings file.
        QVERIFY(!rig.settings.contains(QStringLiteral("auth_token")));
        // Bytes are compared, so the order of the keys counts too. The device id is the one from
        // the Rig constructor.
        QCOMPARE(rig.http.requests[0].body,
            QByteArray(R"({"email":"a@corvane.test","code":"123456","device_id":"00112233aabbccdd",)"
                       R"("device_name":"Windows"})"));
    }

    void meCachesTheAnswerBeforeReadingIt_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<bool>("readable");
        QTest::addRow("complete account") << QByteArray(R"({"status":"active","subscription_url":"s.test/1"})") << true;
        // The answer goes into the cache before its fields are read, so it stays there even though
        // reading it fails.
        QTest::addRow("status missing → fails, still cached")
            << QByteArray(R"({"subscription_url":"s.test/1"})") << false;
    }
    void meCachesTheAnswerBeforeReadingIt()
    {
        QFETCH(QByteArray, answer);
        QFETCH(bool, readable);
        Rig rig;
        rig.signIn();
        rig.http.answer("GET", QStringLiteral("https://api.corvane.test/me"), 200, answer);
        bool failed = false;
        try {
            // When me() throws, this comparison never happens and the handler below records the
            // failure. The unreadable row therefore depends on the check of "failed".
            QCOMPARE(syncAwait(rig.clock, rig.api.me()).subscriptionUrl, QStringLiteral("s.test/1"));
        } catch (const ApiFormatError &) {
            failed = true;
        }
        QCOMPARE(failed, !readable);
        QCOMPARE(rig.settings.string(QStringLiteral("me_cache")), QString::fromUtf8(answer));
        // cachedMe reads the same text and has to reach the same verdict. The unreadable answer is
        // in the cache, yet no account comes out of it.
        QCOMPARE(rig.api.cachedMe().has_value(), readable);
    }

    void cachedMeNeverFails_data()
    {
        // An empty optional leaves the key unset, which is different from storing an empty text.
        // Every row with an unusable cache expects no account and no exception.
        QTest::addColumn<std::optional<QString>>("cache");
        QTest::addColumn<QString>("status");
        QTest::addRow("nothing cached") << std::optional<QString>() << "";
        QTest::addRow("readable account")
            << std::optional<QString>(R"({"status":"blocked","subscription_url":"u"})") << "blocked";
        QTest::addRow("not JSON") << std::optional<QString>("{\"status\":") << "";
        QTest::addRow("a list") << std::optional<QString>("[]") << "";
        QTest::addRow("subscription_url missing") << std::optional<QString>(R"({"status":"active"})") << "";
    }
    void cachedMeNeverFails()
    {
        QFETCH(std::optional<QString>, cache);
        QFETCH(QString, status);
        Rig rig;
        if (cache)
            rig.settings.setString(QStringLiteral("me_cache"), *cache);
        const auto account = rig.api.cachedMe();
        // A missing account is turned into a null QString, which equals the empty text of the
        // rows. An account with an empty status would look the same here.
        QCOMPARE(account ? account->status : QString(), status);
    }

    void logoutWithNetworkDownStillSignsOut()
    {
        Rig rig;
        rig.signIn();
        // Puts something into the cache, so that the check for its removal below has something to
        // prove.
        rig.settings.setString(QStringLiteral("me_cache"), QStringLiteral("{}"));
        // With every host silent, logout still has to finish without throwing, because the
        // syncAwait below stands outside any try block.
        rig.everywhere(QStringLiteral("/auth/logout"), [&](const QString &url) { rig.http.neverAnswer("POST", url); });
        syncAwait(rig.clock, rig.api.logout(), 13s);
        // The three attempts wait 5 + 4 + 4 = 13 s, less than half of the 28 s an ordinary request
        // can take before it gives up.
        QCOMPARE(rig.clock.now(), 13000);
        QCOMPARE(rig.http.requests.size(), 3);
        QCOMPARE(rig.http.requests[0].timeout, 5s);
        QCOMPARE(rig.http.requests[1].timeout, 4s);
        QCOMPARE(rig.http.requests[2].timeout, 4s);
        // The token being given up still goes with the notice.
        QVERIFY(headerLines(rig.http.requests[0].headers).contains(QStringLiteral("Authorization: Bearer tok-1")));
        QCOMPARE(rig.http.requests[0].body, QByteArray(R"({"device_id":"00112233aabbccdd"})"));
        QVERIFY(!rig.api.token());
        QVERIFY(!rig.settings.contains(QStringLiteral("me_cache")));
        // Signing out removes the token and the cached account but keeps the device id, so the
        // next sign-in comes from the same device.
        QCOMPARE(rig.settings.string(QStringLiteral("device_id")), deviceId);
    }

    void logoutIgnoresTheAnswer()
    {
        Rig rig;
        rig.signIn();
        // The body is not JSON and the status is an error, which an ordinary request would report
        // as an ApiException. Logout ignores it, and since 500 counts as an answer, no second host
        // is asked.
        rig.http.answer("POST", QStringLiteral("https://api.corvane.test/auth/logout"), 500, "oops");
        syncAwait(rig.clock, rig.api.logout());
        QCOMPARE(rig.http.requests.size(), 1);
        QVERIFY(!rig.api.token());
    }

    void fetchConfigs_data()
    {
        QTest::addColumn<bool>("signedIn");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        // Status and body of the extra links; 0 refuses the connection, -1
        // never answers.
        QTest::addColumn<int>("extraStatus");
        QTest::addColumn<QByteArray>("extraBody");
        QTest::addColumn<QString>("expected");
        const QByteArray extra = R"({"links":["hy2:\/\/x"]})";
        const auto b64 = [](const QByteArray &text) { return text.toBase64(); };

        // A line feed after the Base64 text is tolerated. One inside the text is a format failure,
        // as a later row shows.
        QTest::addRow("trailing line feed after the Base64 text") << true << 200 << b64("vless://a\nvless://b") + "\n"
                                                                  << 200 << extra << "vless://a | vless://b | hy2://x";
        // The text is split at line feeds only, so each link keeps the carriage return before its
        // line feed. The empty piece after the last line feed is dropped.
        QTest::addRow("CR LF lines keep their CR, extra links follow")
            << true << 200 << b64("vless://a\r\nvless://b\r\nvless://c\r\n") << 200 << extra
            << "vless://a<CR> | vless://b<CR> | vless://c<CR> | hy2://x";
        // A line of spaces and tabs counts as blank and goes. The first link keeps two spaces on
        // each side, which is why three spaces stand before the first bar.
        QTest::addRow("blank lines dropped, kept lines untrimmed")
            << true << 200 << b64("  vless://a  \n\n \t \nvless://b") << 200 << extra
            << "  vless://a   | vless://b | hy2://x";
        // The same text as in the next row, written with "-" and "_" where the standard alphabet
        // has "+" and "/". The extra answer has no "links" key, which simply adds nothing.
        QTest::addRow("URL-safe alphabet accepted")
            << true << 200 << QByteArray("dmxlc3M6Ly9-fn4_Pz8=") << 200 << QByteArray("{}") << "vless://~~~???";
        QTest::addRow("standard alphabet with + and /")
            << true << 200 << QByteArray("dmxlc3M6Ly9+fn4/Pz8=") << 200 << QByteArray("{}") << "vless://~~~???";
        QTest::addRow("empty subscription → extra links only")
            << true << 200 << QByteArray(" \n") << 200 << extra << "hy2://x";
        // The text has 12 + 2 = 14 characters, while padded Base64 comes in groups of four. The
        // missing "==" is not filled in; the subscription is refused.
        QTest::addRow("fill characters missing → format failure")
            << true << 200 << QByteArray("dmxlc3M6Ly9h") + "YQ" << 200 << extra << "format failure";
        QTest::addRow("not Base64 → format failure")
            << true << 200 << QByteArray("<html>nope</html>") << 200 << extra << "format failure";
        QTest::addRow("line break inside the Base64 text → format failure")
            << true << 200 << QByteArray("dmxl\nc3M6") << 200 << extra << "format failure";
        // The Base64 itself is valid here. The failure comes one step later, when the decoded
        // bytes turn out not to be UTF-8.
        QTest::addRow("not UTF-8 → format failure")
            << true << 200 << b64("vless://\xff\xfe") << 200 << extra << "format failure";
        QTest::addRow("404 → cannot get the configuration")
            << true << 404 << QByteArray("{}") << 200 << extra << "ApiException 404: Не удалось получить конфигурацию";
        // The subscription alone decides whether the call fails. Extra links that never answer do
        // not hide its 404.
        QTest::addRow("404 while the extra links still load → fails")
            << true << 404 << QByteArray() << -1 << QByteArray()
            << "ApiException 404: Не удалось получить конфигурацию";
        QTest::addRow("extra links time out everywhere → subscription alone")
            << true << 200 << b64("vless://a") << -1 << QByteArray() << "vless://a";
        QTest::addRow("extra links unreachable → subscription alone")
            << true << 200 << b64("vless://a") << 0 << QByteArray() << "vless://a";
        QTest::addRow("extra links not JSON → subscription alone")
            << true << 200 << b64("vless://a") << 200 << QByteArray("<html>") << "vless://a";
        // The extra links count as a whole or not at all: the number 5 also discards the valid
        // link before it, while the subscription stays usable.
        QTest::addRow("extra links with a non-text element → subscription alone")
            << true << 200 << b64("vless://a") << 200 << QByteArray(R"({"links":["hy2:\/\/x",5]})") << "vless://a";
        // The body would be readable, but the status rules it out. A 401 here does not fail the
        // call either.
        QTest::addRow("extra links answered 401 → subscription alone")
            << true << 200 << b64("vless://a") << 401 << extra << "vless://a";
        QTest::addRow("extra links not a list → subscription alone")
            << true << 200 << b64("vless://a") << 200 << QByteArray(R"({"links":"hy2:\/\/x"})") << "vless://a";
        QTest::addRow("signed out → no extra links asked for")
            << false << 200 << b64("vless://a") << 200 << extra << "vless://a";
    }
    void fetchConfigs()
    {
        QFETCH(bool, signedIn);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(int, extraStatus);
        QFETCH(QByteArray, extraBody);
        QFETCH(QString, expected);
        Rig rig;
        if (signedIn)
            rig.signIn();
        rig.http.answer("GET", QStringLiteral("https://sub.corvane.test/s/abc"), status, body);
        // Registered on all three hosts because the request for extra links can move from domain
        // to domain like any other API request.
        rig.everywhere(QStringLiteral("/servers/hysteria"), [&](const QString &url) {
            if (extraStatus == 0)
                rig.http.fail("GET", url, HttpError::Kind::connection);
            else if (extraStatus < 0)
                rig.http.neverAnswer("GET", url);
            else
                rig.http.answer("GET", url, extraStatus, extraBody);
        });
        QCOMPARE(outcome<QStringList>(
                     rig.clock, rig.api.fetchConfigs(QStringLiteral("https://sub.corvane.test/s/abc")), describeLinks),
            expected);
        const auto *hysteria = rig.sent(QStringLiteral("api.corvane.test"), QStringLiteral("/servers/hysteria"));
        // The extra links are requested exactly when there is a token. This covers the 404 and
        // format failure rows too, so the request does not depend on the subscription having been
        // read successfully.
        QCOMPARE(hysteria != nullptr, signedIn);
        if (hysteria) {
            // The first attempt gets 8 s here instead of the 12 s of an ordinary request.
            QCOMPARE(hysteria->timeout, 8s);
            QVERIFY(headerLines(hysteria->headers).contains(QStringLiteral("Authorization: Bearer tok-1")));
        }
    }

    void subscriptionOnOurDomainFailsOver()
    {
        Rig rig;
        rig.http.answer("GET", QStringLiteral("https://sub.corvane.test/s/abc"), 451, "");
        rig.http.answer(
            "GET", QStringLiteral("https://sub.corvane-mirror.test/s/abc"), 200, QByteArray("vless://a").toBase64());
        // Nobody is signed in, so no request for extra links is mixed into the two requests
        // counted below.
        QCOMPARE(syncAwait(rig.clock, rig.api.fetchConfigs(QStringLiteral("https://sub.corvane.test/s/abc?t=1"))),
            QStringList { "vless://a" });
        QCOMPARE(rig.http.requests.size(), 2);
        const auto &moved = rig.http.requests[1];
        // Only the domain changes: the "sub." prefix, the path and the query are carried over to
        // the mirror.
        QCOMPARE(moved.url.toString(), QStringLiteral("https://sub.corvane-mirror.test/s/abc?t=1"));
        QCOMPARE(moved.timeout, 8s);
        QCOMPARE(rig.http.requests[0].timeout, 12s);
        // The device headers that API requests carry are left out when fetching a subscription.
        QVERIFY(moved.headers.isEmpty());
        QCOMPARE(moved.maxBodyBytes, 16 * 1024 * 1024);
        // The domain that answered becomes the current one, so the change outlives this single
        // call.
        QCOMPARE(rig.endpoints.domain(), QStringLiteral("corvane-mirror.test"));
    }

    void subscriptionOnForeignHostIsFetchedOnce()
    {
        Rig rig;
        rig.http.neverAnswer("GET", QStringLiteral("https://subs.example.test/s/abc"));
        // A host outside the known domains has no mirror to move to. It gets one attempt of 15 s,
        // and the HttpError reaches the caller unchanged instead of as a Failure.
        QVERIFY_THROWS_EXCEPTION(
            HttpError, syncAwait(rig.clock, rig.api.fetchConfigs(QStringLiteral("https://subs.example.test/s/abc"))));
        QCOMPARE(rig.clock.now(), 15000);
        QCOMPARE(rig.http.hostsAsked(), QStringList { "subs.example.test" });
        QCOMPARE(rig.http.requests[0].timeout, 15s);
        QVERIFY(rig.http.requests[0].headers.isEmpty());
        QCOMPARE(rig.http.requests[0].maxBodyBytes, 16 * 1024 * 1024);
    }

    void subscriptionAddressMustBeOnTheNetwork_data()
    {
        QTest::addColumn<QString>("address");
        // The first two are well-formed addresses, but their schemes name local content. Addresses
        // are checked before anything is sent, so each row must end in a format failure with no
        // request recorded.
        QTest::addRow("local file") << "file:///etc/passwd";
        QTest::addRow("resource") << "qrc:/Corvane/Main.qml";
        QTest::addRow("not an address") << "https://exa mple.test/s";
    }
    void subscriptionAddressMustBeOnTheNetwork()
    {
        QFETCH(QString, address);
        Rig rig;
        QVERIFY_THROWS_EXCEPTION(ApiFormatError, syncAwait(rig.clock, rig.api.fetchConfigs(address)));
        QVERIFY(rig.http.requests.isEmpty());
    }

    void serverLoads_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("expected");
        // Host a.test appears twice, with 0.5 and then 0.25; the later value replaces the earlier
        // one. The whole number 1 is as valid a load as a fraction.
        QTest::addRow("hosts with loads, a later duplicate wins")
            << 200
            << QByteArray(R"([{"host":"a.test","load":0.5},{"host":"b.test","load":1},{"host":"a.test","load":0.25}])")
            << "a.test=0.25 b.test=1";
        // A status other than 200 gives an empty result without an exception, whereas a 200 with
        // the wrong shape is a format failure.
        QTest::addRow("non-200 → empty") << 503 << QByteArray("[]") << "";
        QTest::addRow("not a list → format failure") << 200 << QByteArray(R"({"a.test":1})") << "format failure";
        QTest::addRow("load as text → format failure")
            << 200 << QByteArray(R"([{"host":"a.test","load":"1"}])") << "format failure";
    }
    void serverLoads()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, expected);
        Rig rig;
        // Signed in on purpose: the empty header list checked at the end then shows that the token
        // is not sent with this request.
        rig.signIn();
        rig.http.answer("GET", QStringLiteral("https://api.corvane.test/servers/load"), status, body);
        const std::function<QString(const QHash<QString, double> &)> describe
            = [](const QHash<QString, double> &loads) {
                  QStringList shown;
                  for (auto it = loads.cbegin(); it != loads.cend(); ++it)
                      shown << it.key() + QLatin1Char('=') + QString::number(it.value());
                  // QHash gives no fixed order of iteration, so the pairs are sorted to make the
                  // text comparable.
                  shown.sort();
                  return shown.join(QLatin1Char(' '));
              };
        QCOMPARE(outcome(rig.clock, rig.api.fetchServerLoads(), describe), expected);
        QCOMPARE(rig.http.requests[0].timeout, 5s);
        QVERIFY(rig.http.requests[0].headers.isEmpty());
    }

    void checkUpdate_data()
    {
        // Empty means that the first domain serves the file itself. A number is the status the
        // first domain gives while the mirror serves the file. With "timeout" no domain answers,
        // and the status and file columns are unused.
        QTest::addColumn<QString>("primaryAnswer");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<qint64>("running");
        QTest::addColumn<QString>("expected");
        const QByteArray file
            = R"({"build":43,"version":"1.5.0","urls":{"windows":"https:\/\/dl.corvane.test/Corvane-setup.exe"}})";
        QTest::addRow("newer build → its download")
            << "" << 200 << file << 42LL << "43 1.5.0 https://dl.corvane.test/Corvane-setup.exe";
        // Only a build greater than the running one is offered; 43 against 43 gives none.
        QTest::addRow("same build → none") << "" << 200 << file << 43LL << "none";
        QTest::addRow("running build newer → none") << "" << 200 << file << 50LL << "none";
        // 43.9 is cut to 43, not rounded to 44. The version is absent and reads as empty, which
        // leaves two spaces in the expected line.
        QTest::addRow("build with a fraction is cut")
            << "" << 200 << QByteArray(R"({"build":43.9})") << 42LL << "43  https://corvane.test";
        QTest::addRow("urls absent → web site of the current domain")
            << "" << 200 << QByteArray(R"({"build":43,"version":"1.5.0"})") << 0LL << "43 1.5.0 https://corvane.test";
        QTest::addRow("windows address not a text → web site")
            << "" << 200 << QByteArray(R"({"build":43,"urls":{"windows":5}})") << 0LL << "43  https://corvane.test";
        // The first domain answers 451 and the mirror supplies the file. The download host then
        // changes from dl.corvane.test to dl.corvane-mirror.test, so the download goes to the
        // domain that was reachable.
        QTest::addRow("answer from the mirror → download moved onto the mirror")
            << "451" << 200 << file << 42LL << "43 1.5.0 https://dl.corvane-mirror.test/Corvane-setup.exe";
        QTest::addRow("foreign download host kept as it is")
            << "" << 200 << QByteArray(R"({"build":43,"urls":{"windows":"https:\/\/files.example.test/c.exe"}})") << 0LL
            << "43  https://files.example.test/c.exe";
        QTest::addRow("a file name needing encoding stays encoded")
            << "" << 200
            << QByteArray(
                   R"({"build":43,"urls":{"windows":"https:\/\/dl.corvane.test/Corvane%20setup%20%D0%B2%201.5.exe"}})")
            << 0LL << "43  https://dl.corvane.test/Corvane%20setup%20%D0%B2%201.5.exe";
        // Each of the seven Cyrillic letters is two bytes in UTF-8, so the name turns into
        // fourteen percent escapes, while the ASCII ending ".exe" stays as it is.
        QTest::addRow("a raw non-ASCII file name comes out encoded")
            << "" << 200 << QByteArray(R"({"build":43,"urls":{"windows":"https:\/\/dl.corvane.test/Корвейн.exe"}})")
            << 0LL << "43  https://dl.corvane.test/%D0%9A%D0%BE%D1%80%D0%B2%D0%B5%D0%B9%D0%BD.exe";
        // An http address cancels the whole update. The web site is the fallback only when the
        // address is absent or not a text.
        QTest::addRow("plain-HTTP download refused → none")
            << "" << 200 << QByteArray(R"({"build":43,"urls":{"windows":"http:\/\/dl.corvane.test/c.exe"}})") << 0LL
            << "none";
        // A SHA-256 digest has 32 bytes, thus 64 hexadecimal digits. Lower case gives it a single
        // form for later comparison.
        QTest::addRow("sha256 for windows → kept in lower case")
            << "" << 200
            << QByteArray(R"({"build":43,"sha256":{"windows":")" + QByteArray(64, 'A') + R"("}})") << 0LL
            << "43  https://corvane.test " + QString(64, QLatin1Char('a'));
        QTest::addRow("sha256 without windows → no digest")
            << "" << 200 << QByteArray(R"({"build":43,"sha256":{}})") << 0LL << "43  https://corvane.test";
        // "abc" has 3 digits instead of 64. A digest that is present but unusable cancels the
        // update, while a missing one, as in the row above, lets it through without a digest.
        QTest::addRow("sha256 not hex → none")
            << "" << 200 << QByteArray(R"({"build":43,"sha256":{"windows":"abc"}})") << 0LL << "none";
        QTest::addRow("sha256 not an object → none")
            << "" << 200 << QByteArray(R"({"build":43,"sha256":"abc"})") << 0LL << "none";
        QTest::addRow("build as text → none") << "" << 200 << QByteArray(R"({"build":"43"})") << 0LL << "none";
        QTest::addRow("urls not an object → none")
            << "" << 200 << QByteArray(R"({"build":43,"urls":[]})") << 0LL << "none";
        QTest::addRow("not JSON → none") << "" << 200 << QByteArray("<html>") << 0LL << "none";
        QTest::addRow("404 → none") << "" << 404 << file << 0LL << "none";
        QTest::addRow("every domain times out → none") << "timeout" << 0 << file << 0LL << "none";
    }
    void checkUpdate()
    {
        QFETCH(QString, primaryAnswer);
        QFETCH(int, status);
        QFETCH(QByteArray, file);
        QFETCH(qint64, running);
        QFETCH(QString, expected);
        Rig rig;
        const QString path = QStringLiteral("/app-version.json");
        if (primaryAnswer == QStringLiteral("timeout")) {
            // The file lies on the bare domain without the "api." prefix, so the rig's
            // everywhere() does not fit here.
            for (const QString &domain : domains)
                rig.http.neverAnswer("GET", QStringLiteral("https://") + domain + path);
        } else {
            if (!primaryAnswer.isEmpty())
                rig.http.answer("GET", QStringLiteral("https://corvane.test") + path, primaryAnswer.toInt(), "");
            rig.http.answer("GET",
                QStringLiteral("https://corvane%1.test%2").arg(primaryAnswer.isEmpty() ? "" : "-mirror", path), status,
                file);
        }
        // Stands outside any try block, so every "none" row also shows that a failed check returns
        // an empty result instead of throwing.
        const auto update = syncAwait(rig.clock, rig.api.checkUpdate(running));
        // The digest is appended only when there is one, so a row without it has no trailing
        // space.
        QCOMPARE(update ? QStringLiteral("%1 %2 %3").arg(update->build).arg(update->version, update->url)
                    + (update->sha256 ? QStringLiteral(" ") + QString::fromLatin1(*update->sha256) : QString())
                        : QStringLiteral("none"),
            expected);
        QVERIFY(rig.http.requests[0].headers.isEmpty());
        QCOMPARE(rig.http.requests[0].timeout, 6s);
    }

    void currentAnnouncement_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QString>("expected");
        // A null announcement and an absent one both mean that there is none. Any other value that
        // is not an object is a format failure, so a wrong shape does not pass for "none".
        QTest::addRow("announcement null → none") << QByteArray(R"({"announcement":null})") << "none";
        QTest::addRow("announcement absent → none") << QByteArray("{}") << "none";
        QTest::addRow("announcement object → read")
            << QByteArray(R"({"announcement":{"id":3,"title":"Новое","body":"Текст"}})") << "3 Новое: Текст";
        QTest::addRow("announcement not an object → format failure")
            << QByteArray(R"({"announcement":"Новое"})") << "format failure";
    }
    void currentAnnouncement()
    {
        QFETCH(QByteArray, answer);
        QFETCH(QString, expected);
        Rig rig;
        rig.http.answer("GET", QStringLiteral("https://api.corvane.test/announcements/current"), 200, answer);
        const std::function<QString(const std::optional<Announcement> &)> describe
            = [](const std::optional<Announcement> &a) {
                  return a ? QStringLiteral("%1 %2: %3").arg(a->id).arg(a->title, a->body) : QStringLiteral("none");
              };
        QCOMPARE(outcome(rig.clock, rig.api.currentAnnouncement(), describe), expected);
    }

    void backgroundOperationsReadTheirAnswers()
    {
        Rig rig;
        rig.signIn();
        rig.http.answer("GET", QStringLiteral("https://api.corvane.test/support/summary"), 200, "{}");
        // The count is written as 5.0 to show that a whole number with a decimal point is accepted
        // and read as 5.
        rig.http.answer("GET", QStringLiteral("https://api.corvane.test/corp/info"), 200, R"({"seats":5.0})");
        rig.http.answer("GET", QStringLiteral("https://api.corvane.test/corp/wards"), 200,
            R"({"result":[{"id":1,"owned":true},{"id":2}]})");
        const SupportSummary summary = syncAwait(rig.clock, rig.api.supportSummary());
        // The summary came from an empty object, so missing fields fall back to an empty text and
        // 0 instead of failing.
        QCOMPARE(summary.topic, QString());
        QCOMPARE(summary.unread, 0);
        QCOMPARE(syncAwait(rig.clock, rig.api.corpInfo()).seats, 5);
        const QList<CorpWard> wards = syncAwait(rig.clock, rig.api.corpWards());
        // Guards the indexing below. The second ward has no "owned" field and still has to be
        // read.
        QCOMPARE(wards.size(), 2);
        QVERIFY(wards[0].owned);
        QCOMPARE(wards[1].id, 2);
    }
};

// Generates a main function with a QCoreApplication, so the tests need no display. The moc output
// is included after it because the Q_OBJECT class is declared in a source file, and its generated
// code needs the full declaration.
QTEST_GUILESS_MAIN(ApiClientTest)
#include "tst_api_client.moc"
