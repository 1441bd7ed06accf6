/*
 * Drives the demo service from outside, over HTTP, and checks sign-in, sessions, subscriptions,
 * routing by host, corporate data, start-up refusals, saved state and injected faults. Before each
 * test init() starts a service on the standard seed and makes a client for its port; tests that
 * need other arguments call restart(), which replaces both. Sign-in codes are read from what the
 * service printed. Many expected values are read from the seed file, but others are written as
 * literals, so a change to the seed can require changes here. Tables in the _data() functions feed
 * the tests of the same name.
 */
#include "demo_service_runner.h"
#include "platform/service_config.h"

#include <QDateTime>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace corvane::test;

namespace {

// The client connects to the port it was built with, so these names are not looked up. They tell
// the service which host is being asked, and its answer depends on that.
const QString api = QStringLiteral("api.corvane.test");
const QString mirrorApi = QStringLiteral("api.corvane-mirror.test");
const QString demoEmail = QStringLiteral("demo@corvane.test");
// The demo account's code is fixed and can be used again and again, even without asking for one
// first. Codes drawn for other addresses work once.
const QString demoCode = QStringLiteral("123456");

QString bearer(const QString &token)
{
    return QStringLiteral("Bearer ") + token;
}

// Reads the file anew on every call, so a caller may alter its copy. A file that cannot be opened
// or parsed gives an empty object, and values taken from it are then empty too. This is why
// servesTheSubscriptionAsBase64() first checks that it got four links.
QJsonObject seed()
{
    QFile file(demoSeedPath());
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object();
}

// An item that is not a string becomes an empty string instead of being skipped, so the result
// keeps the length and order of the array. A value that is not an array gives an empty list.
QStringList texts(const QJsonValue &list)
{
    QStringList result;
    for (const QJsonValue &item : list.toArray())
        result << item.toString();
    return result;
}

// The device name is the same in every sign-in, so tests tell devices apart by device_id alone.
QJsonObject verifyBody(const QString &email, const QString &code, const QString &deviceId)
{
    return { { "email", email }, { "code", code }, { "device_id", deviceId }, { "device_name", "Windows" } };
}

} // namespace

// One object serves the whole run, so m_files and m_seedFiles last across tests, while the service
// and the client are replaced for each test and for each row of a data table. Tests may therefore
// change accounts, sessions and faults freely, but files they write stay until the object is
// destroyed.
class DemoServiceTest : public QObject {
    Q_OBJECT

private:
    // Signs `email` in on `deviceId` and returns the token, using the code
    // the service printed.
    QString signIn(const QString &email, const QString &deviceId = QStringLiteral("0123456789abcdef"))
    {
        // The code has to be requested before codeFor() can find it among the printed lines. If
        // the request is refused the result is an empty token, and a refused verification gives
        // the same, because a missing "token" field reads as an empty string. Callers can test
        // isEmpty() for both.
        if (m_client->post(api, QStringLiteral("/auth/request-code"), { { "email", email } }).status != 200)
            return {};
        const QString code = m_service->codeFor(email);
        return m_client->post(api, QStringLiteral("/auth/verify-code"), verifyBody(email, code, deviceId))
            .object()
            .value(QStringLiteral("token"))
            .toString();
    }

    // A copy of the seed with `change` applied, as a file in m_files.
    QString seedWith(const std::function<void(QJsonObject &)> &change)
    {
        QJsonObject json = seed();
        change(json);
        // The counter gives each call a name of its own, seed-1.json, then seed-2.json, so a later
        // seed does not overwrite one that a service was started from.
        const QString path = m_files.filePath(QStringLiteral("seed-%1.json").arg(++m_seedFiles));
        QFile file(path);
        // write() returns -1 on failure, so both an error and an empty write end in an empty path.
        // On success the file is closed when this function returns, which is before the caller can
        // pass the path to a service.
        if (!file.open(QIODevice::WriteOnly) || file.write(QJsonDocument(json).toJson()) <= 0)
            return {};
        return path;
    }

    // Replaces the running service with one started from `arguments`.
    bool restart(const QStringList &arguments)
    {
        // Assigning the new runner destroys the previous one before the new service is started.
        m_service = std::make_unique<DemoServiceRunner>();
        // On failure m_client is left as it was and does not belong to the new runner, so callers
        // must check the result before they send anything.
        if (!m_service->start(arguments))
            return false;
        // The client is bound to a port, and the new service may listen on another one, so the
        // client has to be rebuilt after every start.
        m_client = std::make_unique<DemoClient>(m_service->port());
        return true;
    }

    QTemporaryDir m_files;
    int m_seedFiles = 0;
    std::unique_ptr<DemoServiceRunner> m_service;
    std::unique_ptr<DemoClient> m_client;

private slots:
    void init()
    {
        QVERIFY(m_files.isValid());
        // The service is a separate executable built by its own target. Without this check a
        // missing build would show up as a start failure that is harder to understand.
        QVERIFY2(QFile::exists(demoServicePath()), "build the corvane-demo-service target first");
        QVERIFY2(restart({ QStringLiteral("--seed"), demoSeedPath() }), qPrintable(m_service->errorText()));
    }

    void cleanup()
    {
        // The client goes before the service it talks to, in the reverse of the order in which
        // restart() made them.
        m_client.reset();
        m_service.reset();
    }

    void signsInWithTheFixedCodeAndOut()
    {
        QCOMPARE(m_client->post(api, QStringLiteral("/auth/request-code"), { { "email", demoEmail } }).status, 200);
        // The fixed code is printed like a drawn one, which lets signIn() treat the demo account
        // and new addresses alike.
        QCOMPARE(m_service->codeFor(demoEmail), demoCode);

        const DemoAnswer verified = m_client->post(
            api, QStringLiteral("/auth/verify-code"), verifyBody(demoEmail, demoCode, "feedc0de00000001"));
        QCOMPARE(verified.status, 200);
        const QString token = verified.object().value(QStringLiteral("token")).toString();
        // A session token is exactly 64 lower-case hexadecimal digits. The anchors make a longer
        // or shorter text fail.
        QVERIFY2(QRegularExpression(QStringLiteral("^[0-9a-f]{64}$")).match(token).hasMatch(), qPrintable(token));

        // Any domain's API knows the session.
        const DemoAnswer me = m_client->get(mirrorApi, QStringLiteral("/me"), bearer(token));
        QCOMPARE(me.status, 200);
        const QJsonObject account = me.object();
        QCOMPARE(account.value("email").toString(), demoEmail);
        QCOMPARE(account.value("status").toString(), QStringLiteral("active"));
        // "expire" is in seconds since the Unix epoch. Thirty days are 30 * 86400 = 2592000
        // seconds, and the tolerance of 300 seconds allows for the time between the moment the
        // service worked out the expiry and this check.
        const qint64 thirtyDays = QDateTime::currentSecsSinceEpoch() + 30 * 86400;
        QVERIFY(qAbs(account.value("expire").toInteger() - thirtyDays) < 300);
        QVERIFY(
            account.value("subscription_url").toString().startsWith(QStringLiteral("https://sub.corvane.test/sub/")));
        // The default is the opposite of the expected value, so a missing is_admin field fails the
        // test instead of passing as false.
        QCOMPARE(account.value("is_admin").toBool(true), false);
        QCOMPARE(account.value("devices_used").toInt(), 2); // the seeded phone and this sign-in
        QCOMPARE(account.value("devices_limit").toInt(), 5);

        // Logging out ends the session itself: the token that worked a moment ago must now be
        // answered with 401.
        const DemoAnswer loggedOut = m_client->post(
            api, QStringLiteral("/auth/logout"), { { "device_id", "feedc0de00000001" } }, bearer(token));
        QCOMPARE(loggedOut.status, 200);
        QCOMPARE(loggedOut.object().value("ok").toBool(), true);
        const DemoAnswer after = m_client->get(api, QStringLiteral("/me"), bearer(token));
        QCOMPARE(after.status, 401);
        QVERIFY(!after.detail().isEmpty());
    }

    void signsInANewAddressWithADrawnCodeOnce()
    {
        const QString email = QStringLiteral("newcomer@corvane.test");
        // The address is sent with spaces and capitals, while codeFor() looks for the trimmed
        // lower-case form. The code is found only if the service normalises the address before it
        // prints the line.
        QCOMPARE(m_client->post(api, QStringLiteral("/auth/request-code"), { { "email", " NewComer@Corvane.test " } })
                     .status,
            200);
        const QString code = m_service->codeFor(email);
        // The code is handled as text because its leading zeros count: 000123 is a valid six-digit
        // code.
        QVERIFY2(QRegularExpression(QStringLiteral("^\\d{6}$")).match(code).hasMatch(), qPrintable(code));

        const QJsonObject body = verifyBody(email, code, "feedc0de00000002");
        const QString token
            = m_client->post(api, QStringLiteral("/auth/verify-code"), body).object().value("token").toString();
        QVERIFY(!token.isEmpty());
        const QJsonObject account = m_client->get(api, QStringLiteral("/me"), bearer(token)).object();
        QCOMPARE(account.value("status").toString(), QStringLiteral("active"));
        // A new address gets a trial of three days, 3 * 86400 = 259200 seconds, and three devices,
        // against thirty days and five devices for the demo account.
        const qint64 trialEnd = QDateTime::currentSecsSinceEpoch() + 3 * 86400;
        QVERIFY(qAbs(account.value("expire").toInteger() - trialEnd) < 300);
        QCOMPARE(account.value("devices_limit").toInt(), 3);

        // The same body is sent a second time. The first success used the drawn code up, and the
        // answer is worded like the one for a wrong code.
        const DemoAnswer again = m_client->post(api, QStringLiteral("/auth/verify-code"), body);
        QCOMPARE(again.status, 400);
        QCOMPARE(again.detail(), QStringLiteral("Неверный код"));
    }

    void refusesBadSignIns_data()
    {
        QTest::addColumn<QString>("path");
        // The body is kept as raw bytes so that a row can send something that is not JSON.
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("status");
        // An empty detail leaves the wording open, but the answer must still carry some text.
        QTest::addColumn<QString>("detail");

        const QString request = QStringLiteral("/auth/request-code");
        const QString verify = QStringLiteral("/auth/verify-code");
        const QByteArray wrongDemoCode
            = R"({"email": "demo@corvane.test", "code": "654321", "device_id": "feedc0de00000003"})";
        QTest::addRow("wrong code") << verify << wrongDemoCode << 400 << QStringLiteral("Неверный код");
        // The demo account's code must not open another address, and an address that never asked
        // gets the same answer as a wrong code.
        QTest::addRow("code for an address that never asked")
            << verify << QByteArray(R"({"email": "stranger@corvane.test", "code": "123456", "device_id": "ab"})") << 400
            << QStringLiteral("Неверный код");
        QTest::addRow("no device") << verify << QByteArray(R"({"email": "demo@corvane.test", "code": "123456"})") << 422
                                   << QString();
        QTest::addRow("body not JSON") << verify << QByteArray("email=demo") << 422 << QString();
        QTest::addRow("malformed address")
            << request << QByteArray(R"({"email": "demo at corvane.test"})") << 422 << QString();
        QTest::addRow("disabled account")
            << request << QByteArray(R"({"email": "blocked@corvane.test"})") << 403 << QString();
    }

    void refusesBadSignIns()
    {
        QFETCH(QString, path);
        QFETCH(QByteArray, body);
        QFETCH(int, status);
        QFETCH(QString, detail);

        const DemoAnswer answer = m_client->send("POST", api, path, body, {}, DemoClient::replyLimitMs);
        QCOMPARE(answer.status, status);
        // Comparing only the start lets the service add parameters to the type, such as ";
        // charset=utf-8".
        QVERIFY2(answer.contentType.startsWith("application/json"), answer.contentType);
        if (detail.isEmpty())
            QVERIFY(!answer.detail().isEmpty());
        else
            QCOMPARE(answer.detail(), detail);
        // A disabled account must not have a code printed for it. This matters for the row that
        // asks for one and holds trivially for the others.
        QVERIFY(!m_service->lines().join('\n').contains(QStringLiteral("blocked@")));
    }

    void dropsACodeAfterFiveWrongTries()
    {
        const QString email = QStringLiteral("guesser@corvane.test");
        QCOMPARE(m_client->post(api, QStringLiteral("/auth/request-code"), { { "email", email } }).status, 200);
        const QString code = m_service->codeFor(email);
        // The code is drawn at random, so a fixed wrong guess could happen to be right. If 000000
        // was drawn, 000001 is used instead.
        const QString wrong = code == QStringLiteral("000000") ? QStringLiteral("000001") : QStringLiteral("000000");
        // Wrong tries one to four get 400 and the fifth gets 429. After that even the right code
        // is refused with 400, because the service no longer holds it.
        for (int attempt = 1; attempt < 5; ++attempt)
            QCOMPARE(
                m_client->post(api, QStringLiteral("/auth/verify-code"), verifyBody(email, wrong, "ab")).status, 400);
        QCOMPARE(m_client->post(api, QStringLiteral("/auth/verify-code"), verifyBody(email, wrong, "ab")).status, 429);
        QCOMPARE(m_client->post(api, QStringLiteral("/auth/verify-code"), verifyBody(email, code, "ab")).status, 400);
    }

    void refusesAnExpiredCode()
    {
        // The offset of minus one minute makes the code already out of date when the service
        // starts. The assignment replaces the whole "codes" array of the seed, and the test goes
        // straight to verification so that no new code is asked for.
        const QString path = seedWith([](QJsonObject &json) {
            json["codes"] = QJsonArray { QJsonObject { { "email", "corp@corvane.test" }, { "code", "246810" },
                { "expire", QJsonObject { { "minutes", -1 } } } } };
        });
        QVERIFY(restart({ QStringLiteral("--seed"), path }));
        const DemoAnswer answer
            = m_client->post(api, QStringLiteral("/auth/verify-code"), verifyBody("corp@corvane.test", "246810", "ab"));
        QCOMPARE(answer.status, 400);
        // The right code that came too late has its own wording, different from the one for a
        // wrong code, and tells the user to request a new one.
        QCOMPARE(answer.detail(), QStringLiteral("Код устарел — запросите новый"));
    }

    void refusesADeviceOverTheLimit()
    {
        // The demo account allows five devices and has one from the seed.
        for (int device = 1; device <= 4; ++device) {
            // Each round uses a new device id. With the seeded device the count goes 1 + 4 = 5,
            // which fills the limit, so device5 below would be the sixth and is refused with 403.
            const QJsonObject body = verifyBody(demoEmail, demoCode, QStringLiteral("device%1").arg(device));
            QCOMPARE(m_client->post(api, QStringLiteral("/auth/verify-code"), body).status, 200);
        }
        const DemoAnswer sixth
            = m_client->post(api, QStringLiteral("/auth/verify-code"), verifyBody(demoEmail, demoCode, "device5"));
        QCOMPARE(sixth.status, 403);
        QVERIFY(!sixth.detail().isEmpty());
        // A device already signed in may sign in again.
        QCOMPARE(
            m_client->post(api, QStringLiteral("/auth/verify-code"), verifyBody(demoEmail, demoCode, "device1")).status,
            200);
    }

    void refusesRequestsWithoutASession_data()
    {
        QTest::addColumn<QString>("authorization");
        QTest::addRow("no header") << QString();
        // The token has the proper length and alphabet, so it can be turned down only because no
        // session has it.
        QTest::addRow("unknown token") << bearer(QString(64, QLatin1Char('a')));
        // The scheme is right but nothing follows it, so the service must cope with an empty
        // token.
        QTest::addRow("bare scheme") << QStringLiteral("Bearer ");
        QTest::addRow("other scheme") << QStringLiteral("Basic ZGVtbzpkZW1v");
    }

    void refusesRequestsWithoutASession()
    {
        QFETCH(QString, authorization);
        // The routes come from different parts of the API and must share one check and one
        // wording. "/servers/load" is left out because it answers without a session.
        for (const QString &path : { QStringLiteral("/me"), QStringLiteral("/support/summary"),
                 QStringLiteral("/corp/wards"), QStringLiteral("/servers/hysteria"), QStringLiteral("/me/referral") }) {
            const DemoAnswer answer = m_client->get(api, path, authorization);
            QCOMPARE(answer.status, 401);
            QCOMPARE(answer.detail(), QStringLiteral("Сессия истекла — войдите снова"));
        }
    }

    void servesTheSubscriptionAsBase64_data()
    {
        QTest::addColumn<QString>("host");
        QTest::addRow("primary") << QStringLiteral("sub.corvane.test");
        // A subscription address handed out under the primary domain must keep working when only
        // its host is swapped for the backup domain's.
        QTest::addRow("moved onto the backup domain") << QStringLiteral("sub.corvane-backup.test");
    }

    void servesTheSubscriptionAsBase64()
    {
        QFETCH(QString, host);
        const QString token = signIn(demoEmail);
        const QUrl url(
            m_client->get(api, QStringLiteral("/me"), bearer(token)).object().value("subscription_url").toString());
        // The account names the primary host in both rows. Only the path, which carries the
        // subscription token, is taken over to the host under test.
        QCOMPARE(url.host(), QStringLiteral("sub.corvane.test"));

        const DemoAnswer answer = m_client->get(host, url.path());
        QCOMPARE(answer.status, 200);
        // Padded Base64 comes in groups of four characters, so a remainder would mean that the
        // padding is missing.
        QCOMPARE(answer.body.size() % 4, 0);
        // By default Qt skips characters that are not Base64. This option turns them into an
        // error, so a stray line break or page text in the body is noticed.
        const auto decoded = QByteArray::fromBase64Encoding(answer.body, QByteArray::AbortOnBase64DecodingErrors);
        QVERIFY(decoded);
        const QStringList seeded = texts(seed().value("servers").toObject().value("subscription"));
        QCOMPARE(seeded.size(), 4);
        // The links are joined by single line feeds with none at the end. A trailing one would add
        // a fifth, empty item to the split list and fail the comparison.
        QCOMPARE(QString::fromUtf8(*decoded).split(QLatin1Char('\n')), seeded);
    }

    void refusesUnknownAndExpiredSubscriptions_data()
    {
        QTest::addColumn<QString>("token");
        QTest::addColumn<int>("status");
        QTest::addRow("unknown token") << QStringLiteral("0000") << 404;
        // This token and the next must stay equal to those of seeded accounts. If the seed changed
        // them, the service would answer 404 as for an unknown token, and the account's state
        // would no longer be tested.
        QTest::addRow("expired account") << QStringLiteral("e5b1c7d3f9a2e4b6c8d0f1a3b5c7d9e2") << 403;
        QTest::addRow("disabled account") << QStringLiteral("b1c2d3e4f5a6b7c8d9e0f1a2b3c4d5e6") << 403;
    }

    void refusesUnknownAndExpiredSubscriptions()
    {
        QFETCH(QString, token);
        QFETCH(int, status);
        // No session is sent: the token in the path is enough to tell the accounts apart.
        const DemoAnswer answer = m_client->get(QStringLiteral("sub.corvane.test"), QStringLiteral("/sub/") + token);
        QCOMPARE(answer.status, status);
        QVERIFY(!answer.detail().isEmpty());
    }

    void routesByHost_data()
    {
        QTest::addColumn<QString>("host");
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("contentType");

        const QString version = QStringLiteral("/app-version.json");
        const QString loads = QStringLiteral("/servers/load");
        // The same paths are asked on different hosts: the version file exists on the web site and
        // not on the API host, and the loads the other way round. Errors follow the host too, as
        // HTML from the web site and JSON from the API.
        QTest::addRow("web site: version file")
            << "corvane.test" << QByteArray("GET") << version << 200 << QByteArray("application/json");
        QTest::addRow("API: no version file")
            << api << QByteArray("GET") << version << 404 << QByteArray("application/json");
        QTest::addRow("web site: no API")
            << "corvane.test" << QByteArray("GET") << loads << 404 << QByteArray("text/html");
        QTest::addRow("mirror API: loads")
            << "api.corvane-mirror.test" << QByteArray("GET") << loads << 200 << QByteArray("application/json");
        // The port in the host name must be ignored when the route is chosen, and so must
        // capitals, as the next row shows.
        QTest::addRow("host with a port")
            << "api.corvane-backup.test:443" << QByteArray("GET") << loads << 200 << QByteArray("application/json");
        QTest::addRow("host in capitals")
            << "API.CORVANE.TEST" << QByteArray("GET") << loads << 200 << QByteArray("application/json");
        // The path exists, so the answer is 405 for the method and not 404.
        QTest::addRow("wrong method") << api << QByteArray("POST") << loads << 405 << QByteArray("application/json");
        QTest::addRow("subscription host: no API")
            << "sub.corvane.test" << QByteArray("GET") << loads << 404 << QByteArray("application/json");
        // A 204 answer has no body and so no type is expected. The empty value here matches any
        // type, because every text starts with an empty one.
        QTest::addRow("probe host") << "connectivity.corvane.test" << QByteArray("GET") << "/generate_204" << 204
                                    << QByteArray();
        // The name ends in "corvane.test" but belongs to another domain, so a host has to match at
        // a dot and not merely by its last letters. 421 says that this server does not answer for
        // that host.
        QTest::addRow("domain that merely ends alike")
            << "api.evilcorvane.test" << QByteArray("GET") << loads << 421 << QByteArray("text/html");
        QTest::addRow("unknown host") << "elsewhere.test" << QByteArray("GET") << version << 421
                                      << QByteArray("text/html");
    }

    void routesByHost()
    {
        QFETCH(QString, host);
        QFETCH(QByteArray, method);
        QFETCH(QString, path);
        QFETCH(int, status);
        QFETCH(QByteArray, contentType);

        // A POST carries an empty JSON object and the other methods carry no body.
        const DemoAnswer answer
            = m_client->send(method, host, path, method == "POST" ? "{}" : "", {}, DemoClient::replyLimitMs);
        QCOMPARE(answer.status, status);
        QVERIFY2(answer.contentType.startsWith(contentType), answer.contentType);
    }

    void versionFileNamesTheDomainAsked_data()
    {
        QTest::addColumn<QString>("domain");
        QTest::addRow("primary") << QStringLiteral("corvane.test");
        QTest::addRow("mirror") << QStringLiteral("corvane-mirror.test");
    }

    void versionFileNamesTheDomainAsked()
    {
        QFETCH(QString, domain);
        // The build and version come from the seed, but the download link is made for the domain
        // that was asked. For the mirror it must point to corvane-mirror.test, so that a client
        // which reached only the mirror can also download from it.
        const QJsonObject version = m_client->get(domain, QStringLiteral("/app-version.json")).object();
        const QJsonObject seeded = seed().value("update").toObject();
        QCOMPARE(version.value("build").toInt(), seeded.value("build").toInt());
        QCOMPARE(version.value("version").toString(), seeded.value("version").toString());
        QCOMPARE(version.value("urls").toObject().value("windows").toString(),
            QStringLiteral("https://%1/download/Corvane-setup.exe").arg(domain));
    }

    void answersTheSignedInSideData()
    {
        const QJsonObject seeded = seed();
        const QString token = signIn(demoEmail);
        QVERIFY(!token.isEmpty());

        const QJsonObject summary = m_client->get(api, QStringLiteral("/support/summary"), bearer(token)).object();
        QCOMPARE(summary.value("unread").toInt(), 2);
        QVERIFY(!summary.value("push_topic").toString().isEmpty());

        const QJsonObject announcement = m_client->get(api, QStringLiteral("/announcements/current"), bearer(token))
                                             .object()
                                             .value("announcement")
                                             .toObject();
        // Whole objects are compared, so a field that is missing, added or changed on the way
        // fails the test.
        QCOMPARE(announcement, seeded.value("announcement").toObject());

        // The demo account has invited friends; its referral is answered as seeded.
        const QJsonObject referral = m_client->get(api, QStringLiteral("/me/referral"), bearer(token)).object();
        QCOMPARE(referral.value("invited").toInt(), 3);
        // This takes the first account of the seed, so the demo account must stay first in that
        // file.
        QCOMPARE(referral, seeded.value("accounts").toArray().first().toObject().value("referral").toObject());

        const DemoAnswer hysteria = m_client->get(api, QStringLiteral("/servers/hysteria"), bearer(token));
        QCOMPARE(texts(hysteria.object().value("links")), texts(seeded.value("servers").toObject().value("hysteria")));

        // The loads are asked for without a token, and comparing arrays also checks their order.
        const QJsonArray loads = m_client->get(api, QStringLiteral("/servers/load")).array();
        QCOMPARE(loads, seeded.value("servers").toObject().value("loads").toArray());

        // An account without a corporation sees none.
        const QJsonObject info = m_client->get(api, QStringLiteral("/corp/info"), bearer(token)).object();
        // With -1 as the default, a missing "seats" field cannot pass for zero seats.
        QCOMPARE(info.value("seats").toInt(-1), 0);
        QVERIFY(m_client->get(api, QStringLiteral("/corp/wards"), bearer(token))
                    .object()
                    .value("result")
                    .toArray()
                    .isEmpty());
    }

    void answersACorporateOwnersWards()
    {
        const QString token = signIn(QStringLiteral("corp@corvane.test"));
        QVERIFY(!token.isEmpty());

        const QJsonObject info = m_client->get(api, QStringLiteral("/corp/info"), bearer(token)).object();
        QCOMPARE(info.value("seats").toInt(), 10);
        QCOMPARE(info.value("employees").toInt(), 4);
        QCOMPARE(info.value("employee_devices").toInt(), 2);

        const QJsonArray wards
            = m_client->get(api, QStringLiteral("/corp/wards"), bearer(token)).object().value("result").toArray();
        QCOMPARE(wards.size(), 4);
        QList<int> ids;
        for (const QJsonValue &ward : wards)
            ids << ward.toObject().value("id").toInt();
        // Comparing lists fixes the order as well as the ids. The checks below depend on it, since
        // they take ward 103 as index 2 and ward 104 as index 3.
        QCOMPARE(ids, (QList<int> { 101, 102, 103, 104 }));
        QCOMPARE(wards[2].toObject().value("status").toString(), QStringLiteral("disabled"));
        QCOMPARE(wards[3].toObject().value("owned").toBool(true), false);
        // The key has to be present with an explicit null. A missing key would read as undefined,
        // for which isNull() is false.
        QVERIFY(wards[3].toObject().value("status").isNull());
        QCOMPARE(wards[0].toObject().value("devices_limit").toInt(), 2);

        // The owner has invited nobody yet.
        const QJsonObject referral = m_client->get(api, QStringLiteral("/me/referral"), bearer(token)).object();
        QCOMPARE(referral.value("code").toString(), QStringLiteral("STROY7"));
        QCOMPARE(referral.value("invited").toInt(-1), 0);
    }

    // The file must load in the client as it is, and every name in it must
    // reach this service.
    void writesAnOverrideTheClientAccepts()
    {
        const QString path = m_files.filePath(QStringLiteral("override.json"));
        // The service writes the file itself on start, with the ports it really got, so it is read
        // only after restart() has succeeded.
        QVERIFY(restart({ QStringLiteral("--seed"), demoSeedPath(), QStringLiteral("--print-config"), path }));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The override is applied on top of the client's built-in settings, with the bytes just as
        // the service wrote them.
        corvane::ServiceConfig config = corvane::ServiceConfig::builtIn();
        QString error;
        QVERIFY2(config.applyOverride(file.readAll(), &error), qPrintable(error));

        QCOMPARE(config.domains, texts(seed().value("domains")));
        // Three domains with three hosts each, the bare name, "api." and "sub.", make nine.
        QCOMPARE(config.hostOverrides.size(), 9);
        // Each domain on a port of its own, so one can be closed alone.
        QSet<quint16> ports { m_service->port() };
        // as_const keeps the loop from detaching, and thereby copying, the Qt container.
        for (const QString &domain : std::as_const(config.domains)) {
            const quint16 port = m_service->domainPort(domain);
            QVERIFY(!ports.contains(port));
            ports.insert(port);
            for (const QString &host : { QStringLiteral("api.") + domain, domain, QStringLiteral("sub.") + domain }) {
                const std::optional<corvane::HostOverride> endpoint = config.overrideFor(host);
                // The optional is checked before it is dereferenced below, and a failure names the
                // host that has no entry.
                QVERIFY2(endpoint, qPrintable(host));
                QCOMPARE(endpoint->address, QStringLiteral("127.0.0.1"));
                QCOMPARE(endpoint->port, port);
            }
            // A client made for this port alone shows that something really listens there and
            // knows the domain.
            QCOMPARE(
                DemoClient(port).get(QStringLiteral("api.") + domain, QStringLiteral("/servers/load")).status, 200);
        }

        QCOMPARE(config.probeTargets.size(), 3);
        for (const corvane::ProbeTarget &probe : std::as_const(config.probeTargets)) {
            QCOMPARE(probe.address, QStringLiteral("127.0.0.1"));
            // The probes use the shared port and not a domain's, so closing one domain leaves them
            // reachable.
            QCOMPARE(probe.port, m_service->port());
            QCOMPARE(m_client->get(probe.hostName, probe.path).status, 204);
        }
    }

    void refusesToStart_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("error");

        // These rows start from a valid seed, so the argument that follows it is the only reason
        // to refuse.
        const QStringList seeded { QStringLiteral("--seed"), demoSeedPath() };
        QTest::addRow("any address") << (seeded + QStringList { "--address", "0.0.0.0" }) << "only loopback";
        QTest::addRow("private address") << (seeded + QStringList { "--address", "192.0.2.10" }) << "only loopback";
        QTest::addRow("any IPv6 address") << (seeded + QStringList { "--address", "::" }) << "only loopback";
        // A name is refused even though localhost usually means the loopback address: the option
        // takes a literal address.
        QTest::addRow("host name") << (seeded + QStringList { "--address", "localhost" }) << "only loopback";
        // Ports are 16-bit numbers and end at 65535.
        QTest::addRow("port out of range") << (seeded + QStringList { "--port", "70000" }) << "not a port";
        QTest::addRow("no seed") << QStringList() << "--seed";
        QTest::addRow("missing seed") << QStringList { "--seed", "/nonexistent/seed.json" } << "cannot read";
    }

    void refusesToStart()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, error);

        // A runner of its own keeps this apart from the service that init() started, which goes on
        // running.
        DemoServiceRunner service;
        QVERIFY(!service.start(arguments));
        QVERIFY(service.waitForExit());
        // Refusing must be an orderly exit with a non-zero code and not a crash, and no line may
        // have been printed. The wait above is needed because the exit code means nothing while
        // the process is still running.
        QCOMPARE(service.exitStatus(), QProcess::NormalExit);
        QVERIFY(service.exitCode() != 0);
        QVERIFY(service.lines().isEmpty());
        const QString stderrText = service.errorText();
        QVERIFY2(stderrText.contains(error), qPrintable(stderrText));
    }

    void refusesABrokenSeed_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QJsonValue>("value");
        QTest::addColumn<QString>("error");

        // Each row replaces one top-level key of a good seed. The error must say where the trouble
        // is, down to the index and field, as in accounts[0].email.
        QTest::addRow("two domains") << "domains" << QJsonValue(QJsonArray { "a.test", "b.test" }) << "domains";
        QTest::addRow("account without e-mail")
            << "accounts" << QJsonValue(QJsonArray { QJsonObject { { "id", 9 } } }) << "accounts[0].email";
        // The item has an e-mail and a status, so the check gets as far as "expire". A number of
        // seconds or an offset object such as { "minutes": -1 } would be accepted, but a word is
        // not.
        QTest::addRow("expiry neither seconds nor offset")
            << "accounts"
            << QJsonValue(QJsonArray { QJsonObject {
                   { "id", 9 }, { "email", "x@corvane.test" }, { "status", "active" }, { "expire", "tomorrow" } } })
            << "accounts[0].expire";
    }

    void refusesABrokenSeed()
    {
        QFETCH(QString, key);
        QFETCH(QJsonValue, value);
        QFETCH(QString, error);

        DemoServiceRunner service;
        // The lambda captures by reference, which is fine because seedWith() calls it before
        // returning.
        QVERIFY(!service.start({ QStringLiteral("--seed"), seedWith([&](QJsonObject &json) { json[key] = value; }) }));
        QVERIFY(service.waitForExit());
        QVERIFY(service.exitCode() != 0);
        const QString stderrText = service.errorText();
        // A non-zero exit alone could come from any failure, such as an unreadable file. The text
        // shows that the changed key was the cause.
        QVERIFY2(stderrText.contains(error), qPrintable(stderrText));
    }

    void savedStateSeedsTheNextRun()
    {
        const QString statePath = m_files.filePath(QStringLiteral("state.json"));
        QVERIFY(restart({ QStringLiteral("--seed"), demoSeedPath(), QStringLiteral("--state-out"), statePath }));
        const QString token = signIn(QStringLiteral("returning@corvane.test"));
        QVERIFY(!token.isEmpty());

        // The state file is read only after the service has ended, and ending on this signal must
        // count as a normal exit with code 0.
        m_service->stop(); // SIGTERM
        QCOMPARE(m_service->exitStatus(), QProcess::NormalExit);
        QCOMPARE(m_service->exitCode(), 0);
        // The file carries sessions that stay valid, as the next steps show, so neither the group
        // nor others may read it.
        QCOMPARE(QFile::permissions(statePath) & (QFile::ReadGroup | QFile::ReadOther), QFile::Permissions());

        QVERIFY(restart({ QStringLiteral("--seed"), statePath }));
        // The token was issued by the previous process. It works here because the session came
        // over with the saved state, along with the one device that signed in.
        const DemoAnswer me = m_client->get(api, QStringLiteral("/me"), bearer(token));
        QCOMPARE(me.status, 200);
        QCOMPARE(me.object().value("email").toString(), QStringLiteral("returning@corvane.test"));
        QCOMPARE(me.object().value("devices_used").toInt(), 1);
        // The seeded account keeps its fixed code and expiry.
        QCOMPARE(m_client->post(api, QStringLiteral("/auth/verify-code"), verifyBody(demoEmail, demoCode, "ab")).status,
            200);
    }

    void misbehavesPerDomain_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("contentType");
        // This is the error that Qt's network layer reports to the client, apart from the HTTP
        // status. Statuses without an error of their own fall into a general group: 451 into
        // UnknownContentError, and 502, 520 and 530 into UnknownServerError.
        QTest::addColumn<QNetworkReply::NetworkError>("error");
        // The word picks the check made on the body below. A row with a word not handled there
        // would pass without any look at its body.
        QTest::addColumn<QString>("body");

        using E = QNetworkReply::NetworkError;
        const QByteArray html = "text/html";
        const QByteArray json = "application/json";
        QTest::addRow("451") << "451" << 451 << html << E::UnknownContentError << "some";
        QTest::addRow("403 page") << "403" << 403 << html << E::ContentAccessDenied << "some";
        QTest::addRow("403 of the service") << "403-json" << 403 << json << E::ContentAccessDenied << "detail";
        QTest::addRow("502 page") << "502" << 502 << html << E::UnknownServerError << "some";
        QTest::addRow("520") << "520" << 520 << html << E::UnknownServerError << "some";
        QTest::addRow("530") << "530" << 530 << html << E::UnknownServerError << "some";
        QTest::addRow("empty body") << "empty" << 200 << json << E::NoError << "empty";
        QTest::addRow("not UTF-8") << "non-utf8" << 200 << json << E::NoError << "not-utf8";
        QTest::addRow("huge body") << "huge" << 200 << json << E::NoError << "huge";
        QTest::addRow("502 page, spelled out") << "502-page" << 502 << html << E::UnknownServerError << "some";
        // Status 0 with an empty type means that the connection ended before any answer arrived.
        QTest::addRow("closed without answer") << "close" << 0 << QByteArray() << E::RemoteHostClosedError << "empty";
        // All domains share this port, so it cannot be closed for one of them. The service learns
        // the host only after the connection is made and then drops it. Real refusal is tested in
        // refusesOnTheDomainsOwnPort().
        QTest::addRow("refused: the shared port drops it")
            << "refuse" << 0 << QByteArray() << E::RemoteHostClosedError << "empty";
        // The status and headers arrive before the cut, so the client sees 200 and part of the
        // body together with an error. The status alone would not show that the body is
        // incomplete.
        QTest::addRow("closed mid-body") << "cut-body" << 200 << json << E::RemoteHostClosedError << "some";
        QTest::addRow("never answers") << "hang" << 0 << QByteArray() << E::OperationCanceledError << "empty";
    }

    void misbehavesPerDomain()
    {
        QFETCH(QString, fault);
        QFETCH(int, status);
        QFETCH(QByteArray, contentType);
        QFETCH(QNetworkReply::NetworkError, error);
        QFETCH(QString, body);

        // The control routes are addressed by IP literal and port, and a fault is set for one
        // domain by name.
        const QString control = QStringLiteral("127.0.0.1:%1").arg(m_service->port());
        const QString faultPath = QStringLiteral("/__control/fault");
        QCOMPARE(m_client->post(control, faultPath, { { "domain", "corvane-mirror.test" }, { "fault", fault } }).status,
            200);

        // The limit of 1000 ms keeps the row that never answers short. That request must end as a
        // cancelled one, with timedOut still false.
        const DemoAnswer answer = m_client->get(mirrorApi, QStringLiteral("/servers/load"), {}, 1000);
        QVERIFY(!answer.timedOut);
        QCOMPARE(answer.error, error);
        QCOMPARE(answer.status, status);
        QVERIFY2(answer.contentType.startsWith(contentType), answer.contentType);
        if (body == QLatin1String("empty"))
            QVERIFY(answer.body.isEmpty());
        else if (body == QLatin1String("some"))
            QVERIFY(!answer.body.isEmpty());
        else if (body == QLatin1String("detail"))
            QVERIFY(!answer.detail().isEmpty());
        else if (body == QLatin1String("huge"))
            QVERIFY(answer.body.size() >= 16 * 1024 * 1024);
        else if (body == QLatin1String("not-utf8")) {
            // Decoding happens when the result is converted to a QString, so the text variable is
            // needed although it is not read. Asking hasError() before that would find no error
            // whatever the body was.
            QStringDecoder decoder(QStringDecoder::Utf8);
            const QString text = decoder(answer.body);
            QVERIFY(decoder.hasError());
        }

        // The web site of the same domain misbehaves too; the other domains do not.
        QCOMPARE(
            m_client->get(QStringLiteral("corvane-mirror.test"), QStringLiteral("/app-version.json"), {}, 1000).status,
            status);
        // This request goes to the primary domain over the same port and must be untouched by the
        // mirror's fault.
        QCOMPARE(m_client->get(api, QStringLiteral("/servers/load")).status, 200);

        // "none" lifts the fault, and the mirror must answer normally again without a restart.
        QCOMPARE(
            m_client->post(control, faultPath, { { "domain", "corvane-mirror.test" }, { "fault", "none" } }).status,
            200);
        QCOMPARE(m_client->get(mirrorApi, QStringLiteral("/servers/load")).status, 200);
    }

    // A client that kept its connection to the port open must be refused
    // all the same; the other domains' ports stay open.
    void refusesOnTheDomainsOwnPort()
    {
        const QString control = QStringLiteral("127.0.0.1:%1").arg(m_service->port());
        const quint16 mirrorPort = m_service->domainPort(QStringLiteral("corvane-mirror.test"));
        const quint16 backupPort = m_service->domainPort(QStringLiteral("corvane-backup.test"));
        // A domain without a port of its own would give 0 here, and the connection errors below
        // would then prove nothing.
        QVERIFY(mirrorPort != 0 && backupPort != 0);
        // This client is used once before the fault is set, so that it may hold an open connection
        // when the port closes.
        DemoClient mirror(mirrorPort);
        QCOMPARE(mirror.get(mirrorApi, QStringLiteral("/servers/load")).status, 200);

        // Faults are set through the shared port, which still answers while the mirror's own port
        // is closed. The status is returned so that every switch can be checked.
        const auto setFault = [&](const char *fault) {
            return m_client
                ->post(control, QStringLiteral("/__control/fault"),
                    { { "domain", "corvane-mirror.test" }, { "fault", fault } })
                .status;
        };
        QCOMPARE(setFault("refuse"), 200);
        // Both clients must be refused at the connection itself: the one that was connected before
        // and a new one. The backup domain's port is then shown to be still open.
        QCOMPARE(mirror.get(mirrorApi, QStringLiteral("/servers/load")).error, QNetworkReply::ConnectionRefusedError);
        QCOMPARE(DemoClient(mirrorPort).get(mirrorApi, QStringLiteral("/servers/load")).error,
            QNetworkReply::ConnectionRefusedError);
        QCOMPARE(DemoClient(backupPort)
                     .get(QStringLiteral("api.corvane-backup.test"), QStringLiteral("/servers/load"))
                     .status,
            200);

        // Any other fault opens the same port again.
        QCOMPARE(setFault("451"), 200);
        // The port is open again, but the fault has changed and not gone, so the answer is 451 and
        // not 200.
        QCOMPARE(mirror.get(mirrorApi, QStringLiteral("/servers/load")).status, 451);
        // The port is closed once more so that going straight from "refuse" to "none" is covered
        // too.
        QCOMPARE(setFault("refuse"), 200);
        QCOMPARE(setFault("none"), 200);
        QCOMPARE(mirror.get(mirrorApi, QStringLiteral("/servers/load")).status, 200);
    }

    void refusesUnknownFaults_data()
    {
        QTest::addColumn<QString>("domain");
        QTest::addColumn<QString>("fault");
        QTest::addRow("unknown domain") << "elsewhere.test"
                                        << "451";
        QTest::addRow("unknown fault") << "corvane.test"
                                       << "slow";
        // 302 is a real HTTP status, but a fault given as a status must be an error, from 400 up.
        QTest::addRow("status below 400") << "corvane.test"
                                          << "302";
    }

    void refusesUnknownFaults()
    {
        QFETCH(QString, domain);
        QFETCH(QString, fault);
        const QString control = QStringLiteral("127.0.0.1:%1").arg(m_service->port());
        const DemoAnswer answer
            = m_client->post(control, QStringLiteral("/__control/fault"), { { "domain", domain }, { "fault", fault } });
        QCOMPARE(answer.status, 400);
        // A rejected request must leave no fault behind. The API host belongs to corvane.test, the
        // domain named by two of the rows.
        QCOMPARE(m_client->get(api, QStringLiteral("/servers/load")).status, 200);
        // Only the IP literal reaches the control routes.
        QCOMPARE(
            m_client->post(
                        api, QStringLiteral("/__control/fault"), { { "domain", "corvane.test" }, { "fault", "451" } })
                .status,
            404);
    }
};

// This file has a main of its own, so it is built as a program separate from the corporate tests.
QTEST_GUILESS_MAIN(DemoServiceTest)
#include "tst_demo_service.moc"
