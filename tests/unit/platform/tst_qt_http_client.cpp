/*
 * Sends real requests through QtHttpClient to a scripted server on the loopback interface and
 * checks both sides: the answer or failure the caller gets, and the request the server recorded.
 * mappedTo redirects the service's host names to that server, realAwait waits for the client's
 * result, and failureOf and downloaded turn an outcome into one line of text that a data row can
 * state. An HTTP error status counts as an answer; HttpError is left for requests that got no
 * usable one.
 */
#include "platform/qt_http_client.h"
#include "raw_http_server.h"
#include "real_await.h"

#include <QElapsedTimer>
#include <QTest>

using namespace corvane;
using corvane::test::RawHttpReply;
using corvane::test::RawHttpServer;
using corvane::test::realAwait;

// Lets these types serve as QTest data columns; the macro has to stand outside any namespace.
Q_DECLARE_METATYPE(corvane::HttpError::Kind)
Q_DECLARE_METATYPE(corvane::test::RawHttpReply)

namespace {

HttpRequest get(const QString &url, Millis timeout = 5s)
{
    HttpRequest request;
    request.url = QUrl(url);
    request.timeout = timeout;
    return request;
}

// The service hosts of these tests all live on the one loopback server.
ServiceConfig mappedTo(const RawHttpServer &server, const QStringList &hosts = { "api.corvane.test" })
{
    auto config = ServiceConfig::builtIn();
    for (const auto &host : hosts)
        config.hostOverrides.insert(host, HostOverride { QStringLiteral("127.0.0.1"), server.port() });
    return config;
}

QString kindName(HttpError::Kind kind)
{
    // Without a default label the compiler can warn when a new kind has no name here.
    switch (kind) {
    case HttpError::Kind::timeout:
        return "timeout";
    case HttpError::Kind::connection:
        return "connection";
    case HttpError::Kind::client:
        return "client";
    case HttpError::Kind::tls:
        return "tls";
    case HttpError::Kind::protocol:
        return "protocol";
    case HttpError::Kind::other:
        return "other";
    }
    return "?";
}

// The kind the request failed with, or how it did not fail.
QString failureOf(RealClock &clock, QtHttpClient &client, HttpRequest request)
{
    // Success becomes text as well, such as "answered 200", so one column can expect either
    // outcome. Exceptions other than HttpError pass through and fail the test.
    try {
        const auto response = realAwait(clock, client.send(std::move(request)), 20s);
        return QStringLiteral("answered %1").arg(response.statusCode);
    } catch (const HttpError &error) {
        return kindName(error.kind());
    }
}

// Keeps what a download hands over, and whether the head was taken.
struct RecordingSink final : HttpSink {
    // Records the head even when it then declines the body, and shows an undeclared length as "-":
    // "200 5" or "200 -". Anything but status 200 is declined.
    bool begin(int statusCode, std::optional<qint64> contentLength) override
    {
        head = QStringLiteral("%1 %2").arg(statusCode).arg(contentLength ? QString::number(*contentLength) : "-");
        return statusCode == 200;
    }
    void write(const QByteArray &chunk) override { body += chunk; }

    // Stays "none" if the download fails before any head arrives.
    QString head = QStringLiteral("none");
    QByteArray body;
};

// "<status> <declared length>: <body>" or the failure's kind after the body that arrived.
QString downloaded(RealClock &clock, QtHttpClient &client, const QString &url)
{
    // Declared outside the try block, so the bytes that came before a failure are still there for
    // the result, as in "200 10 → client: 01234".
    RecordingSink sink;
    QString outcome;
    try {
        outcome = QString::number(realAwait(clock, client.download(get(url), sink), 20s).statusCode);
    } catch (const HttpError &error) {
        outcome = kindName(error.kind());
    }
    return QStringLiteral("%1 → %2: %3").arg(sink.head, outcome, QString::fromLatin1(sink.body));
}

// A loopback port nobody listens on.
quint16 closedPort()
{
    // Port 0 lets the system pick a free port. The probe stops listening when it is destroyed on
    // return, so a later connection to that port is refused.
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

} // namespace

// Every test makes its own server, clock and client in that order, so the client is destroyed
// before the two things it works with.
class QtHttpClientTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void errorStatusesAreAnswers_data()
    {
        QTest::addColumn<int>("status");
        // Qt sorts these into every error group it has: 400 and 418 are
        // "protocol" errors, 407 a "proxy" one, 405/409/410 content errors of
        // their own, 413/416/422 unknown content, 501/502 server errors.
        for (const int status :
            { 200, 201, 204, 400, 401, 403, 404, 405, 407, 409, 410, 413, 416, 418, 422, 429, 451, 500, 501, 502,
                503, 520 })
            QTest::addRow("%d", status) << status;
    }
    void errorStatusesAreAnswers()
    {
        QFETCH(int, status);
        RawHttpServer server;
        // A 204 answer has no body by definition, so that row expects an empty one.
        const QByteArray body = status == 204 ? QByteArray() : QByteArray("{\"detail\": \"Доступ закрыт\"}");
        server.script("/me", { status, { { "X-Corvane", "yes" } }, body, RawHttpReply::Mode::answer });
        RealClock clock;
        QtHttpClient client(clock, mappedTo(server));
        // The URL says https, yet the server speaks plain HTTP: an overridden host is reached
        // without TLS.
        const auto response = realAwait(clock, client.send(get("https://api.corvane.test/me")));
        QCOMPARE(response.statusCode, status);
        QCOMPARE(response.body, body);
        // Scripted as "X-Corvane" and read in lower case, since header names ignore case.
        QCOMPARE(response.header("x-corvane"), QByteArray("yes"));
    }

    void overriddenHostGoesToLoopbackWithItsNameAndOrderedHeaders()
    {
        RawHttpServer server;
        server.script("/v1/support/tickets", { 201, {}, "{}", RawHttpReply::Mode::answer });
        RealClock clock;
        QtHttpClient client(clock, mappedTo(server));
        // The capitals in the host must not keep the override from matching, and the encoded query
        // has to reach the server as written, with %D0%B4%20 not decoded.
        HttpRequest request = get("https://API.corvane.test/v1/support/tickets?page=2&q=%D0%B4%20x");
        request.method = "POST";
        // Deliberately not in alphabetical order, so sorted headers would fail the comparison
        // below.
        request.headers = { { "X-Zeta", "1" }, { "Authorization", "Bearer t" }, { "Content-Type", "application/json" },
            { "X-Alpha", "3" } };
        request.body = "{\"text\": \"привет\"}";
        QCOMPARE(realAwait(clock, client.send(request)).statusCode, 201);

        QCOMPARE(server.requests.size(), 1);
        const auto &seen = server.requests.first();
        QCOMPARE(seen.method, QByteArray("POST"));
        QCOMPARE(seen.target, QByteArray("/v1/support/tickets?page=2&q=%D0%B4%20x"));
        // The name from the URL, without the loopback address or port the connection really uses.
        QCOMPARE(seen.header("Host"), QByteArray("api.corvane.test"));
        QCOMPARE(seen.body, request.body);
        // Leaves out headers added on the way, such as Host, and compares the rest as a list, so
        // their order counts.
        QList<QByteArray> ours;
        for (const auto &[name, value] : seen.headers) {
            if (name.startsWith("X-") || name == "Authorization" || name == "Content-Type")
                ours << name + ": " + value;
        }
        QCOMPARE(ours,
            (QList<QByteArray> {
                "X-Zeta: 1", "Authorization: Bearer t", "Content-Type: application/json", "X-Alpha: 3" }));
    }

    void methodsWithoutABodySendNone()
    {
        RawHttpServer server;
        server.script("/x", { 200, {}, "ok", RawHttpReply::Mode::answer });
        RealClock clock;
        QtHttpClient client(clock, mappedTo(server));
        // The request carries a body in both rounds; the client has to drop it for these methods.
        for (const QByteArray method : { "GET", "DELETE" }) {
            auto request = get("http://api.corvane.test/x");
            request.method = method;
            request.body = "must not be sent";
            QCOMPARE(realAwait(clock, client.send(request)).body, QByteArray("ok"));
            QCOMPARE(server.requests.last().method, method);
            QVERIFY(server.requests.last().body.isEmpty());
        }
    }

    // "%1" in a URL stands for the server's port, which is known only once the test runs. The
    // refused-port row fills in its own port here, so the test leaves that URL alone.
    void transportFailuresHaveTheirKind_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<RawHttpReply::Mode>("mode");
        QTest::addColumn<qint64>("maxBody");
        QTest::addColumn<QString>("failure");
        QTest::addRow("refused port → connection") << QStringLiteral("http://127.0.0.1:%1/x").arg(closedPort())
                                                   << RawHttpReply::Mode::answer << qint64(1 << 20) << "connection";
        QTest::addRow("reset before any answer → connection")
            << "http://api.corvane.test/x" << RawHttpReply::Mode::reset << qint64(1 << 20) << "connection";
        QTest::addRow("closed mid-body → client")
            << "http://api.corvane.test/x" << RawHttpReply::Mode::closeMidBody << qint64(1 << 20) << "client";
        // The scripted body has 5000 bytes against a limit of 1000. Here the declared length
        // already gives that away; in the next row there is none, so the client has to count what
        // arrives.
        QTest::addRow("declared body over the limit → protocol")
            << "http://api.corvane.test/x" << RawHttpReply::Mode::answer << qint64(1000) << "protocol";
        QTest::addRow("undeclared body over the limit → protocol")
            << "http://api.corvane.test/x" << RawHttpReply::Mode::untilClose << qint64(1000) << "protocol";
        // The limit is inclusive: 5000 bytes pass a limit of 5000.
        QTest::addRow("body exactly at the limit → answered")
            << "http://api.corvane.test/x" << RawHttpReply::Mode::untilClose << qint64(5000) << "answered 200";
        // Uses the bare address, which has no override, so the client really attempts TLS and
        // meets a server that does not speak it.
        QTest::addRow("https to a plain-HTTP server → tls")
            << "https://127.0.0.1:%1/x" << RawHttpReply::Mode::answer << qint64(1 << 20) << "tls";
        QTest::addRow("no host → other") << "http:///x" << RawHttpReply::Mode::answer << qint64(1 << 20) << "other";
        // The host is mapped and would answer; the scheme alone makes the request fail.
        QTest::addRow("not http → other")
            << "ftp://api.corvane.test/x" << RawHttpReply::Mode::answer << qint64(1 << 20) << "other";
    }
    void transportFailuresHaveTheirKind()
    {
        QFETCH(QString, url);
        QFETCH(RawHttpReply::Mode, mode);
        QFETCH(qint64, maxBody);
        RawHttpServer server;
        server.script("/x", { 200, {}, QByteArray(5000, 'z'), mode });
        RealClock clock;
        QtHttpClient client(clock, mappedTo(server));
        auto request = get(url.contains("%1") ? url.arg(server.port()) : url);
        request.maxBodyBytes = maxBody;
        // Compares with the row's "failure" column, which for the limit row holds an answer.
        QTEST(failureOf(clock, client, request), "failure");
    }

    void silentServerTimesOutAtTheLimit()
    {
        RawHttpServer server;
        server.script("/slow", { 200, {}, {}, RawHttpReply::Mode::neverAnswer });
        RealClock clock;
        QtHttpClient client(clock, mappedTo(server));
        QElapsedTimer elapsed;
        elapsed.start();
        QCOMPARE(failureOf(clock, client, get("https://api.corvane.test/slow", 200ms)), QStringLiteral("timeout"));
        // Only the lower bound: the limit was really waited for. How much
        // longer a busy machine takes to notice says nothing.
        QVERIFY2(elapsed.elapsed() >= 200, qPrintable(QString::number(elapsed.elapsed())));
        // A timed-out request is not sent a second time.
        QCOMPARE(server.requests.size(), 1);
    }

    void proxyReceivesTheAbsoluteAddress()
    {
        RawHttpServer proxy;
        proxy.script("/generate_204", { 204, {}, {}, RawHttpReply::Mode::answer });
        RealClock clock;
        // No overrides here, so the request can reach the local server only through its proxy
        // setting.
        QtHttpClient client(clock, ServiceConfig::builtIn());
        auto request = get("http://probe.corvane.test/generate_204");
        request.proxy = proxy.endpoint();
        QCOMPARE(realAwait(clock, client.send(request)).statusCode, 204);
        QCOMPARE(proxy.requests.size(), 1);
        // A proxy gets the whole URL as the target, where a server addressed directly gets only
        // the path and query.
        QCOMPARE(proxy.requests.first().target, QByteArray("http://probe.corvane.test/generate_204"));
        QCOMPARE(proxy.requests.first().header("Host"), QByteArray("probe.corvane.test"));

        // A proxy text that cannot be used makes the request fail; it is not sent without the
        // proxy.
        request.proxy = QStringLiteral("no port here");
        QCOMPARE(failureOf(clock, client, request), QStringLiteral("other"));
    }

    void redirectsAreFollowedOnlyWhereSafe()
    {
        RawHttpServer server;
        // A relative Location, to be resolved against the URL of the request, with its query kept.
        server.script("/old", { 302, { { "Location", "/new?x=1" } }, {}, RawHttpReply::Mode::answer });
        server.script("/new", { 200, {}, "moved here", RawHttpReply::Mode::answer });
        server.script(
            "/away", { 307, { { "Location", "http://files.corvane.test/file" } }, {}, RawHttpReply::Mode::answer });
        server.script("/file", { 200, {}, "file", RawHttpReply::Mode::answer });
        server.script("/loop", { 301, { { "Location", "/loop" } }, {}, RawHttpReply::Mode::answer });
        RealClock clock;
        // Both names lead to the same server, so the Host header is what tells them apart after a
        // redirect.
        QtHttpClient client(clock, mappedTo(server, { "api.corvane.test", "files.corvane.test" }));

        auto request = get("http://api.corvane.test/old");
        request.headers = { { "Authorization", "Bearer t" } };
        QCOMPARE(realAwait(clock, client.send(request)).body, QByteArray("moved here"));
        QCOMPARE(server.requests.last().target, QByteArray("/new?x=1"));
        QCOMPARE(server.requests.last().header("Authorization"), QByteArray("Bearer t"));

        // Same request object, so it still carries the Authorization header that the other host
        // must not receive.
        request.url = QUrl("http://api.corvane.test/away");
        QCOMPARE(realAwait(clock, client.send(request)).body, QByteArray("file"));
        QCOMPARE(server.requests.last().header("Host"), QByteArray("files.corvane.test"));
        QVERIFY(server.requests.last().header("Authorization").isEmpty()); // not carried to another host

        request.method = "POST";
        request.url = QUrl("http://api.corvane.test/old");
        QCOMPARE(realAwait(clock, client.send(request)).statusCode, 302); // only GET and HEAD follow

        // The address redirects to itself, so the client has to give up on its own, and reports
        // that as a protocol failure.
        QCOMPARE(failureOf(clock, client, get("http://api.corvane.test/loop")), QStringLiteral("protocol"));
    }

    // Expected texts have the form that downloaded() builds: the head the sink saw, the outcome,
    // then the body it received.
    void downloadsStreamToTheSink_data()
    {
        QTest::addColumn<RawHttpReply>("reply");
        QTest::addColumn<QString>("expected");
        const QByteArray big(300 * 1024, 'x');
        QTest::addRow("declared length") << RawHttpReply { 200, {}, "setup", RawHttpReply::Mode::answer }
                                         << "200 5 → 200: setup";
        QTest::addRow("no length: until the server closes")
            << RawHttpReply { 200, {}, "setup", RawHttpReply::Mode::untilClose } << "200 - → 200: setup";
        // Ten bytes are declared and five arrive; those five stay in the sink although the
        // download fails.
        QTest::addRow("cut short: what arrived, then a client failure")
            << RawHttpReply { 200, {}, "0123456789", RawHttpReply::Mode::closeMidBody } << "200 10 → client: 01234";
        // Declining the body is no failure: the download still ends with status 404, and nothing
        // is written to the sink.
        QTest::addRow("404: the sink declines the body")
            << RawHttpReply { 404, {}, "not here", RawHttpReply::Mode::answer } << "404 8 → 404: ";
        // The sink's head shows the target's status and length, 300 × 1024 = 307200 bytes.
        QTest::addRow("a redirect reaches the sink as its target")
            << RawHttpReply { 302, { { "Location", "/big" } }, {}, RawHttpReply::Mode::answer }
            << "200 307200 → 200: " + QString::fromLatin1(big);
    }
    void downloadsStreamToTheSink()
    {
        QFETCH(RawHttpReply, reply);
        QFETCH(QString, expected);
        RawHttpServer server;
        server.script("/setup.exe", reply);
        server.script("/big", { 200, {}, QByteArray(300 * 1024, 'x'), RawHttpReply::Mode::answer });
        RealClock clock;
        QtHttpClient client(clock, mappedTo(server));
        QCOMPARE(downloaded(clock, client, "http://api.corvane.test/setup.exe"), expected);
    }

    // The sink throws a type the client does not know, and it has to reach the waiting caller as
    // that type, not turned into an HttpError.
    void aSinkThatFailsEndsTheDownloadWithItsFailure()
    {
        struct Full final : HttpSink {
            bool begin(int, std::optional<qint64>) override { return true; }
            void write(const QByteArray &) override { throw std::runtime_error("disk full"); }
        } sink;
        RawHttpServer server;
        server.script("/setup.exe", { 200, {}, "setup", RawHttpReply::Mode::answer });
        RealClock clock;
        QtHttpClient client(clock, mappedTo(server));
        QVERIFY_THROWS_EXCEPTION(
            std::runtime_error, realAwait(clock, client.download(get("http://api.corvane.test/setup.exe"), sink), 20s));
    }
};

QTEST_GUILESS_MAIN(QtHttpClientTest)
#include "tst_qt_http_client.moc"
