#include "core_lab/access_log.h"
#include "core_lab/core_folder.h"
#include "core_lab/dns_query.h"
#include "core_lab/lab_certificate.h"
#include "core_lab/lab_file.h"
#include "core_lab/lab_probe.h"
#include "core_lab/lab_process.h"
#include "core_lab/lab_sink.h"
#include "core_lab/lab_world.h"
#include "core_lab/loopback_namespace.h"
#include "core_lab/socks_udp.h"
#include "core_lab/vless_server.h"
#include "platform/service_config.h"
#include "xray/client_config.h"

#include <QDir>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>

using namespace corvane;
using namespace corvane::test;

namespace {

// Cores listen within ~40 ms; the limits only matter on a loaded machine.
constexpr int startLimitMs = 5000;
// A working chain answers in milliseconds; a broken one never does.
constexpr int probeLimitMs = 3000;
constexpr quint16 httpInboundPort = 10809;
constexpr quint16 socksInboundPort = 10808;

const QString serverUserId = QStringLiteral("6f1c9a52-3d1e-4b8a-9f0e-2a7c5d4b8e13");
const QString strangerUserId = QStringLiteral("0b9e4c21-7a5d-4e3f-8c6b-1d2e3f4a5b6c");

// One VLESS server and one client core driven by our configuration; both
// are killed by PID when the chain goes.
struct Chain {
    std::unique_ptr<LabProcess> server;
    std::unique_ptr<LabProcess> client;
};

QUrl probeUrl(const QString &host)
{
    return QUrl(QStringLiteral("http://%1%2").arg(host, lab::probePath));
}

} // namespace

// Our generated configuration, run by a real core: a client core reaches a
// real VLESS server over each transport and security, and its routing
// sends each kind of destination where the route mode says.
class CoreChainTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_v2ray = QStandardPaths::findExecutable(QStringLiteral("v2ray"));
        QVERIFY2(!m_v2ray.isEmpty(), "v2ray is not installed (tools/install-deps.sh installs it)");
        QString error;
        const auto certificate = makeSelfSignedCertificate(m_dir.path(), vlessServerName, &error);
        QVERIFY2(certificate, qPrintable(error));
        m_certificate = *certificate;
        QVERIFY(QDir(m_dir.path()).mkdir(QStringLiteral("xray")));
        error = prepareCoreFolder(coreFolder());
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QVERIFY(m_sink.isListening());
    }

    void cleanupTestCase() { m_smart = {}; }

    void reachesTheServer_data()
    {
        QTest::addColumn<QString>("network");
        QTest::addColumn<bool>("tls");
        QTest::addColumn<QString>("linkUserId");
        QTest::addColumn<bool>("certificateTrusted");
        QTest::addColumn<bool>("reaches");

        QTest::addRow("tcp") << "tcp" << false << serverUserId << true << true;
        QTest::addRow("tcp+tls") << "tcp" << true << serverUserId << true << true;
        QTest::addRow("ws") << "ws" << false << serverUserId << true << true;
        QTest::addRow("ws+tls") << "ws" << true << serverUserId << true << true;
        QTest::addRow("h2+tls") << "h2" << true << serverUserId << true << true;
        QTest::addRow("a user the server does not know gets nothing")
            << "tcp" << false << strangerUserId << true << false;
        // The link's allowInsecure must not reach the core: a certificate
        // nobody vouches for stops the chain.
        QTest::addRow("an untrusted certificate gets nothing") << "ws" << true << serverUserId << false << false;
    }

    void reachesTheServer()
    {
        QFETCH(QString, network);
        QFETCH(bool, tls);
        QFETCH(QString, linkUserId);
        QFETCH(bool, certificateTrusted);
        QFETCH(bool, reaches);

        const VlessServerSetup setup = serverSetup(network, tls);
        Chain chain;
        const QString failure = startChain(chain, setup, vlessLink(setup, linkUserId), false, certificateTrusted);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        const qsizetype delivered = m_sink.requests().size();

        // An address in no list needs no DNS question, so each probe is one
        // trip through the tunnel.
        const QUrl url = probeUrl(lab::tunnelAddress);
        const auto outcomes = probeAll({ { httpInbound(), url }, { socksInbound(), url } }, probeLimitMs);
        const QString tail
            = QStringLiteral("\nclient:\n%1\nserver:\n%2").arg(chain.client->tail(), chain.server->tail());
        for (const ProbeOutcome &outcome : outcomes) {
            if (reaches)
                QVERIFY2(outcome.status == 204, qPrintable(outcome.describe() + tail));
            else
                QVERIFY2(outcome.status != 204, qPrintable(outcome.describe()));
        }
        const auto requests = m_sink.requests().mid(delivered);
        QCOMPARE(requests.size(), reaches ? 2 : 0);
        for (const RawHttpRequest &request : requests)
            QCOMPARE(request.header("Host"), lab::tunnelAddress.toUtf8());
    }

    void resolvesNamesThroughTheTunnel()
    {
        const VlessServerSetup setup = serverSetup(QStringLiteral("tcp"), false);
        Chain chain;
        const QString failure = startChain(chain, setup, vlessLink(setup, serverUserId), false, true);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));

        const QUrl url = probeUrl(lab::tunnelHost);
        const auto outcomes = probeAll({ { httpInbound(), url }, { socksInbound(), url } }, probeLimitMs);
        for (const ProbeOutcome &outcome : outcomes)
            QVERIFY2(outcome.status == 204, qPrintable(outcome.describe() + "\n" + chain.client->tail()));
        // The core asked the configured resolvers, through the tunnel,
        // before routing the name (it matches no domain rule).
        QVERIFY(m_sink.dnsQuestions().contains(lab::tunnelHost));
        QCOMPARE(m_sink.requests().last().header("Host"), lab::tunnelHost.toUtf8());
    }

    // A DNS question sent over the SOCKS inbound's UDP relay is answered by
    // the core's own resolver; forwarded as a plain datagram it would take
    // the tunnel to whatever resolver it was addressed to.
    void answersDnsOverSocksItself()
    {
        const VlessServerSetup setup = serverSetup(QStringLiteral("tcp"), false);
        Chain chain;
        const QString failure = startChain(chain, setup, vlessLink(setup, serverUserId), false, true);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));

        // A resolver address in no list, so no rule but the DNS one claims it.
        const QString resolver = lab::tunnelAddress;
        constexpr quint16 questionId = 0x5a17;
        QString error;
        const auto reply = socksUdpExchange(
            socksInboundPort, QHostAddress(resolver), 53, dnsQuery(questionId, lab::tunnelHost), probeLimitMs, &error);
        QVERIFY2(reply, qPrintable(error + "\n" + chain.client->tail()));
        const auto answer = readDnsAnswer(*reply);
        QVERIFY2(answer, reply->toHex().constData());
        QCOMPARE(answer->id, questionId);
        QCOMPARE(answer->addresses, QList<QHostAddress> { QHostAddress(lab::resolvedAddress) });

        const QStringList &lines = chain.client->lines();
        QVERIFY2(QTest::qWaitFor([&] { return !accessRoute(lines, resolver).isEmpty(); }, startLimitMs),
            qPrintable(chain.client->tail()));
        QCOMPARE(accessRoute(lines, resolver), QStringLiteral("dns-out"));
    }

    void smartRoutingDecides_data()
    {
        QTest::addColumn<QString>("host");
        QTest::addColumn<QString>("route");

        QTest::addRow("blocked service → proxy") << lab::blockedServiceHost << "proxy";
        QTest::addRow("Russian site in geosite:category-ru → direct") << lab::russianSiteHost << "direct";
        QTest::addRow("name in the .ru zone → direct") << lab::russianZoneHost << "direct";
        QTest::addRow("address in geoip:ru → direct") << lab::russianAddress << "direct";
        QTest::addRow("advertising → block") << lab::adsHost << "block";
        QTest::addRow("address in no list → proxy") << lab::tunnelAddress << "proxy";
    }

    // Direct destinations cannot be reached inside the namespace, so the
    // decisions are read from the core's access log (on its standard
    // output: our configuration leaves "access" empty).
    void smartRoutingDecides()
    {
        QFETCH(QString, host);
        QFETCH(QString, route);

        if (!m_smart.client) {
            const VlessServerSetup setup = serverSetup(QStringLiteral("tcp"), false);
            const QString failure = startChain(m_smart, setup, vlessLink(setup, serverUserId), true, true);
            QVERIFY2(failure.isEmpty(), qPrintable(failure));
        }
        probeAll({ { httpInbound(), probeUrl(host) } }, probeLimitMs);
        const QStringList &lines = m_smart.client->lines();
        QVERIFY2(QTest::qWaitFor([&] { return !accessRoute(lines, host).isEmpty(); }, startLimitMs),
            qPrintable(m_smart.client->tail()));
        QCOMPARE(accessRoute(lines, host), route);
    }

private:
    QString coreFolder() const { return m_dir.filePath(QStringLiteral("xray")); }

    VlessServerSetup serverSetup(const QString &network, bool tls) const
    {
        return { network, tls, freeLoopbackPort(), serverUserId, m_sink.endpoint(), m_certificate };
    }

    // Starts the server, writes our configuration for `link` where the
    // engine writes it and starts the client core as the engine does.
    // Answers empty, or why the chain did not come up.
    QString startChain(
        Chain &chain, const VlessServerSetup &setup, const QString &link, bool bypassRu, bool certificateTrusted)
    {
        const QString serverConfig = m_dir.filePath(QStringLiteral("server.json"));
        if (QString error = writeLabFile(serverConfig, vlessServerConfig(setup)); !error.isEmpty())
            return error;
        QString error;
        chain.server = LabProcess::start(m_v2ray, { QStringLiteral("-c"), serverConfig }, m_dir.path(),
            QProcessEnvironment::systemEnvironment(), &error);
        if (!chain.server || !chain.server->waitForPort(setup.port, startLimitMs))
            return "the VLESS server did not start: " + (chain.server ? chain.server->tail() : error);

        const QString clientConfig = m_dir.filePath(QStringLiteral("corvane-xray.json"));
        error = writeLabFile(
            clientConfig, QByteArray::fromStdString(clientConfigText(link, bypassRu, ServiceConfig::builtIn())));
        if (!error.isEmpty())
            return error;
        // The core checks the server's certificate against SSL_CERT_FILE
        // alone when it is set; without it, against the system's roots.
        QProcessEnvironment environment = coreEnvironment(coreFolder());
        environment.remove(QStringLiteral("SSL_CERT_FILE"));
        if (certificateTrusted)
            environment.insert(QStringLiteral("SSL_CERT_FILE"), m_certificate.certificateFile);
        chain.client = startCore(coreFolder(), clientConfig, environment, &error);
        if (!chain.client || !chain.client->waitForPort(httpInboundPort, startLimitMs)
            || !chain.client->waitForPort(socksInboundPort, startLimitMs))
            return "the client core did not start: " + (chain.client ? chain.client->tail() : error);
        return {};
    }

    QTemporaryDir m_dir;
    QString m_v2ray;
    LabCertificate m_certificate;
    LabSink m_sink;
    // The smart-mode chain, shared by the rows of one test.
    Chain m_smart;
};

// The namespace must exist before Qt starts any thread, so this test has
// its own main. Without it the cores would try the public resolvers their
// configuration names: the test fails rather than run outside it.
int main(int argc, char *argv[])
{
    if (const QString failure = enterLoopbackNamespace(); !failure.isEmpty()) {
        std::fprintf(
            stderr, "FAIL!  : CoreChainTest cannot enter a loopback-only network namespace: %s\n", qPrintable(failure));
        return 1;
    }
    QCoreApplication application(argc, argv);
    CoreChainTest test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_core_chain.moc"
