// Domain failover over real loopback sockets: the real HTTP client, the
// demo service misbehaving per domain (each domain on a port of its own, so
// one can refuse connections while the others answer), and real (short)
// time limits.

#include "api/api_exception.h"
#include "api/client.h"
#include "api/endpoints.h"
#include "common/failure.h"
#include "common/settings_keys.h"
#include "demo_service_runner.h"
#include "fake_secret_store.h"
#include "fake_settings_store.h"
#include "fake_system_info.h"
#include "platform/qt_http_client.h"
#include "platform/real_clock.h"
#include "platform/service_config.h"
#include "real_await.h"

#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace corvane;
using namespace corvane::test;

namespace {

// Short enough to keep the hanging rows quick, long enough for a loaded
// machine to answer on loopback.
constexpr Millis firstTry = 1500ms;
// One first try and two of these come to 1.5 + 1 + 1 = 3.5 s, so even three silent domains should
// end well inside the 10 s that outcomeOf() waits.
constexpr Millis nextTry = 1000ms;

// Boils a request down to one string a table row can state. Whatever status comes back counts as
// answered, error statuses included; only HttpError is translated, so another exception escapes
// and fails the test.
QString outcomeOf(RealClock &clock, QCoro::Task<HttpResponse> task)
{
    try {
        const HttpResponse response = realAwait(clock, std::move(task), 10s);
        return QStringLiteral("answered %1").arg(response.statusCode);
    } catch (const HttpError &error) {
        switch (error.kind()) {
        case HttpError::Kind::timeout:
            return QStringLiteral("timeout");
        case HttpError::Kind::connection:
            return QStringLiteral("connection");
        case HttpError::Kind::client:
            return QStringLiteral("client: ") + error.description();
        default:
            return QStringLiteral("other failure: ") + error.description();
        }
    }
}

// A device that has never talked to the service, with its API client over
// the demo service's domains.
struct FreshDevice {
    FreshDevice(const ServiceConfig &config, HttpClient &http, Clock &clock)
        : endpoints(config)
        , api(settings, secrets, endpoints, http, system, clock)
    {
        // The settings are still empty at this point, so the device begins on the first configured
        // domain.
        endpoints.init(settings);
    }

    // The order matters: members are constructed as declared, and api takes the four above it in
    // its constructor.
    FakeSettingsStore settings;
    FakeSecretStore secrets;
    FakeSystemInfo system;
    Endpoints endpoints;
    ApiClient api;
};

} // namespace

// Runs domain failover against one demo service shared by all tests. Faults set by one test could
// still hold in the next, so each test sets all three domains before its first request.
class FailoverDemoTest : public QObject {
    Q_OBJECT

private:
    // Puts `faults` (one per domain, in the configured order) in force.
    bool setFaults(const QStringList &faults)
    {
        // The service's own port, not a domain's, so faults can still be changed while a domain
        // refuses connections.
        const QString control = QStringLiteral("127.0.0.1:%1").arg(m_service.port());
        // Entries pair with domains by position, so the list must not be longer than the
        // configured domains. A rejected entry stops the loop with the earlier ones already
        // applied.
        for (qsizetype i = 0; i < faults.size(); ++i) {
            const QJsonObject body { { "domain", m_config.domains[i] }, { "fault", faults[i] } };
            if (m_demo->post(control, QStringLiteral("/__control/fault"), body).status != 200)
                return false;
        }
        return true;
    }

    // Asks for the server loads through `endpoints`, noting every host asked.
    QCoro::Task<HttpResponse> askLoads(Endpoints &endpoints, QStringList &asked)
    {
        // The address keeps the service's host name; the overrides checked in initTestCase() are
        // what lead it to loopback.
        const Endpoints::UriBuilder uriFor
            = [](QString domain) { return QUrl(QStringLiteral("https://api.") + domain + "/servers/load"); };
        const Endpoints::Issuer issue = [this, &asked](QUrl uri, Millis limit) {
            // Noted before sending, so hosts that refuse the connection are listed too. The list
            // is captured by reference and must outlive the returned task.
            asked << uri.host();
            HttpRequest request;
            request.url = std::move(uri);
            request.timeout = limit;
            return m_http->send(std::move(request));
        };
        return endpoints.send(uriFor, issue, firstTry, nextTry);
    }

    QTemporaryDir m_files;
    DemoServiceRunner m_service;
    std::unique_ptr<DemoClient> m_demo;
    ServiceConfig m_config;
    RealClock m_clock;
    std::unique_ptr<QtHttpClient> m_http;

private slots:
    void initTestCase()
    {
        QVERIFY(m_files.isValid());
        QString error;
        std::optional<ServiceConfig> config = startWithOverride(m_service, m_files.path(), &error);
        QVERIFY2(config, qPrintable(error));
        m_config = std::move(*config);
        m_demo = std::make_unique<DemoClient>(m_service.port());
        // The table rows hold three faults each and index domains 0 to 2.
        QCOMPARE(m_config.domains.size(), 3);
        // Nothing in this test may leave loopback.
        for (const QString &domain : std::as_const(m_config.domains)) {
            // A failed check here keeps the test functions from running, so no request goes out
            // without its override.
            const auto target = m_config.overrideFor(QStringLiteral("api.") + domain);
            QVERIFY(target);
            QCOMPARE(target->address, QStringLiteral("127.0.0.1"));
            QCOMPARE(target->port, m_service.domainPort(domain));
        }
        m_http = std::make_unique<QtHttpClient>(m_clock, m_config);
    }

    void cleanupTestCase()
    {
        m_http.reset();
        m_demo.reset();
        m_service.stop();
    }

    void triesDomainsUntilTheServiceAnswers_data()
    {
        // stored is the index of the domain saved beforehand, -1 for none; asked lists domain
        // indexes in the order they are tried; current is the index in force afterwards.
        QTest::addColumn<int>("stored");
        QTest::addColumn<QStringList>("faults");
        QTest::addColumn<QList<int>>("asked");
        QTest::addColumn<QString>("outcome");
        QTest::addColumn<int>("current");

        const QStringList healthy { "none", "none", "none" };
        QTest::addRow("stored second, all well → only the second asked")
            << 1 << healthy << QList<int> { 1 } << "answered 200" << 1;
        // Starting at index 1, the search goes back to the front of the list rather than on to
        // index 2: 1 refuses, 0 gives 451, 2 answers.
        QTest::addRow("stored second, its port refuses and the first is blocked → second, first, third")
            << 1 << QStringList { "451", "refuse", "none" } << QList<int> { 1, 0, 2 } << "answered 200" << 2;
        QTest::addRow("403 html page on the current, 200 on the next → switches and stores")
            << -1 << QStringList { "403", "none", "none" } << QList<int> { 0, 1 } << "answered 200" << 1;
        // Same status as the row above, opposite result: here the service itself has spoken, so
        // its refusal is final and no mirror is asked.
        QTest::addRow("the service's own 403 json → returned at once")
            << -1 << QStringList { "403-json", "none", "none" } << QList<int> { 0 } << "answered 403" << 0;
        QTest::addRow("the service's own 502 → returned at once")
            << -1 << QStringList { "502-json", "none", "none" } << QList<int> { 0 } << "answered 502" << 0;
        QTest::addRow("502 html page → returned at once, only 520-530 are foreign")
            << -1 << QStringList { "502-page", "none", "none" } << QList<int> { 0 } << "answered 502" << 0;
        QTest::addRow("520 from a fronting proxy → next domain")
            << -1 << QStringList { "520", "none", "none" } << QList<int> { 0, 1 } << "answered 200" << 1;
        // No domain gave an answer of the service's own, so the current one stays at 0 and nothing
        // is stored.
        QTest::addRow("all 451 → client failure naming it")
            << -1 << QStringList { "451", "451", "451" } << QList<int> { 0, 1, 2 }
            << "client: ответ не от нашего сервера (451)" << 0;
        QTest::addRow("timeout, refused, timeout → timeout")
            << -1 << QStringList { "hang", "refuse", "hang" } << QList<int> { 0, 1, 2 } << "timeout" << 0;
        QTest::addRow("all refused → connection failure")
            << -1 << QStringList { "refuse", "refuse", "refuse" } << QList<int> { 0, 1, 2 } << "connection" << 0;
        QTest::addRow("timeout on the current, then the mirror answers")
            << -1 << QStringList { "hang", "none", "none" } << QList<int> { 0, 1 } << "answered 200" << 1;
        QTest::addRow("closed before answering, then the mirror answers")
            << -1 << QStringList { "close", "none", "none" } << QList<int> { 0, 1 } << "answered 200" << 1;
        // The 200 status has already been sent when the body breaks off. It must not count as an
        // answer, or this row and the next would end on domain 0 with "answered 200".
        QTest::addRow("200 cut short by a reset, then the mirror answers")
            << -1 << QStringList { "reset", "none", "none" } << QList<int> { 0, 1 } << "answered 200" << 1;
        QTest::addRow("200 cut short by an orderly close, then the mirror answers")
            << -1 << QStringList { "cut-body", "none", "none" } << QList<int> { 0, 1 } << "answered 200" << 1;
    }

    void triesDomainsUntilTheServiceAnswers()
    {
        QFETCH(int, stored);
        QFETCH(QStringList, faults);
        QFETCH(QList<int>, asked);
        QFETCH(QString, outcome);
        QFETCH(int, current);

        QVERIFY(setFaults(faults));
        FakeSettingsStore settings;
        if (stored >= 0)
            settings.setString(keys::apiDomain, m_config.domains[stored]);
        // Taken after the setup write and before init(), so the comparisons below cover whatever
        // Endpoints writes, from loading to switching.
        const int writesBefore = settings.writes;
        Endpoints endpoints(m_config);
        endpoints.init(settings);

        QStringList hosts;
        QCOMPARE(outcomeOf(m_clock, askLoads(endpoints, hosts)), outcome);

        QStringList expectedHosts;
        for (int index : std::as_const(asked))
            expectedHosts << QStringLiteral("api.") + m_config.domains[index];
        QCOMPARE(hosts, expectedHosts);
        QCOMPARE(endpoints.domain(), m_config.domains[current]);
        // Stored 1 and current 1 must leave the settings untouched; nothing stored and current 1
        // must write once.
        const int startedOn = stored >= 0 ? stored : 0;
        if (current == startedOn) {
            QCOMPARE(settings.writes, writesBefore);
        } else {
            // One write even when several domains were tried: in the row that asks 1, 0 and 2,
            // only 2 is saved, not the blocked 0 on the way.
            QCOMPARE(settings.writes, writesBefore + 1);
            QCOMPARE(settings.string(keys::apiDomain).value_or(QString()), m_config.domains[current]);
        }
    }

    // What the user reads when every domain is blocked, and the switch the
    // API client makes on its own when only the current one is.
    void apiClientOverTheDemoService()
    {
        FreshDevice device(m_config, *m_http, m_clock);
        ApiClient &client = device.api;

        QVERIFY(setFaults({ "451", "451", "451" }));
        try {
            realAwait(m_clock, client.request("GET", QStringLiteral("/servers/load")), 10s);
            QFAIL("answered through blocked domains");
        } catch (const Failure &failure) {
            // The user gets the plain no-connection sentence, not the text naming 451 that the
            // same faults give in the table.
            QCOMPARE(failure.sentence(), QStringLiteral("Нет связи с сервером — проверьте интернет"));
        }
        QCOMPARE(device.endpoints.domain(), m_config.domains[0]);

        // The same client goes on, so this also shows that a total failure leaves it usable.
        QVERIFY(setFaults({ "403", "none", "none" }));
        const Json loads = realAwait(m_clock, client.request("GET", QStringLiteral("/servers/load")), 10s);
        QVERIFY(loads.is_object());
        // The switch has to show both in memory and in the settings, or a new start from those
        // settings would begin on the blocked domain.
        QCOMPARE(device.endpoints.domain(), m_config.domains[1]);
        QCOMPARE(device.settings.string(keys::apiDomain).value_or(QString()), m_config.domains[1]);
    }

    // A refused code is the service's answer, whatever error group Qt puts
    // its status in: it comes back from the domain asked, with the service's
    // words, and does not use up the code's tries on the mirrors.
    void wrongCodesAreTheServicesAnswer()
    {
        QVERIFY(setFaults({ "none", "none", "none" }));
        FreshDevice device(m_config, *m_http, m_clock);
        ApiClient &client = device.api;
        const QString email = QStringLiteral("first.time@corvane.test");

        realAwait(m_clock, client.requestCode(email), 10s);
        // Two refusals, each from one request. If a refusal moved on to the mirrors, the service
        // would see 2 × 3 = 6 tries against this code.
        for (const QString wrong : { "000000", "111111" }) {
            try {
                realAwait(m_clock, client.verifyCode(email, wrong), 10s);
                QFAIL("a wrong code signed in");
            } catch (const ApiException &refused) {
                QCOMPARE(refused.statusCode(), 400);
                QCOMPARE(refused.detail(), QStringLiteral("Неверный код"));
            }
        }
        QCOMPARE(device.endpoints.domain(), m_config.domains[0]);
        // No new code was requested, so the right one must still work after both refusals.
        realAwait(m_clock, client.verifyCode(email, m_service.codeFor(email)), 10s);
        QVERIFY(client.token());
    }
};

QTEST_GUILESS_MAIN(FailoverDemoTest)
#include "tst_failover_demo.moc"
