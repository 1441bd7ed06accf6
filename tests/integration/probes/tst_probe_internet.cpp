/*
 * Checks how `probeInternet` decides between success and failure when three targets are asked
 * together, directly or through a proxy. `Endpoints` turns a list of kinds into local servers and
 * the matching `ProbeTarget` list, which a test hands to the probe along with a `FakeClock`.
 * `VirtualRun` then yields the probe's result and the virtual moment at which it ended. A clock
 * that is not advanced stays at 0, so a test that expects the limit to strike must advance it, and
 * only after the requests have arrived.
 */
#include "fake_clock.h"
#include "probes/probe_internet.h"
#include "raw_http_server.h"
#include "virtual_run.h"

#include <QTcpServer>
#include <QtTest>

using namespace corvane;
using namespace corvane::test;

namespace {

// `down` is the only kind that leaves its target on a closed port and stays out of
// `Endpoints::up`. A new kind needs its own case in the `Endpoints` constructor, or it answers
// with a default `RawHttpReply`.
enum class Endpoint { down, answers204, answers200WithBody, answers500, neverAnswers };

// A loopback port nothing listens on: bound, then released.
quint16 closedPort()
{
    QTcpServer server;
    server.listen(QHostAddress::LocalHost);
    return server.serverPort();
}

// `paths` and `hosts` are read with the same index, so entry i of both describes target i. The
// first two targets are identical here and differ only in the port they get.
const QList<QByteArray> paths { "/generate_204", "/generate_204", "/hotspot-detect.html" };
const QStringList hosts { "probe-one.test", "probe-one.test", "probe-three.test" };

// Three probe targets on loopback, each behaving as told.
struct Endpoints {
    explicit Endpoints(const QList<Endpoint> &kinds)
    {
        for (int i = 0; i < 3; ++i) {
            auto server = std::make_unique<RawHttpServer>();
            // Each target starts on a closed port, and only a kind other than `down` has it
            // replaced by the port of its server below.
            ProbeTarget target { "127.0.0.1", closedPort(), QString::fromLatin1(paths[i]), hosts[i] };
            RawHttpReply reply;
            switch (kinds[i]) {
            case Endpoint::down:
                break;
            case Endpoint::answers204:
                reply.status = 204;
                break;
            case Endpoint::answers200WithBody:
                reply.status = 200;
                reply.body = "<HTML>Success</HTML>";
                break;
            case Endpoint::answers500:
                reply.status = 500;
                break;
            case Endpoint::neverAnswers:
                reply.mode = RawHttpReply::Mode::neverAnswer;
                break;
            }
            if (kinds[i] != Endpoint::down) {
                server->script(paths[i], reply);
                target.port = server->port();
                ++up;
            }
            // A server is kept even for a `down` endpoint, so `servers[i]` always belongs to
            // `targets[i]`; its request list just stays empty.
            servers.push_back(std::move(server));
            targets << target;
        }
    }
    // Every endpoint that is up has been asked.
    bool allAsked() const
    {
        qsizetype asked = 0;
        for (const auto &server : servers)
            asked += server->requests.size();
        // The sum is compared for equality, which relies on one request per endpoint: with two
        // silent endpoints and one answering 500, `up` is 3 and three requests must have come in.
        // A repeated request would push the sum past `up`.
        return asked == up;
    }

    std::vector<std::unique_ptr<RawHttpServer>> servers;
    QList<ProbeTarget> targets;
    int up = 0;
};

} // namespace

// Lets the test table store the list in a QVariant, as `addColumn` and `QFETCH` require. The macro
// has to stand outside any namespace and ahead of the first use.
Q_DECLARE_METATYPE(QList<Endpoint>)

// The probe runs on virtual time against real loopback endpoints: real
// events are pumped while time stands still, so an answer "at once" comes
// before any time has passed and the limit ends a probe at exactly its
// virtual moment.
class TestProbeInternet : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void answers_data()
    {
        QTest::addColumn<QList<Endpoint>>("endpoints");
        QTest::addColumn<bool>("works");
        QTest::addColumn<bool>("endsAtTheLimit");
        using E = Endpoint;
        QTest::addRow("only endpoint 3 up") << QList<E> { E::down, E::down, E::answers204 } << true << false;
        QTest::addRow("200 with a body counts")
            << QList<E> { E::down, E::answers200WithBody, E::down } << true << false;
        // The success has to end the probe at 0 although two requests are still open.
        QTest::addRow("first success wins over a silent one")
            << QList<E> { E::neverAnswers, E::answers204, E::neverAnswers } << true << false;
        QTest::addRow("all down: false at once") << QList<E> { E::down, E::down, E::down } << false << false;
        QTest::addRow("500 fails") << QList<E> { E::answers500, E::answers500, E::down } << false << false;
        // One definite failure must not settle the result while others are pending, so this probe
        // ends at 800 and not at 0.
        QTest::addRow("late answers fail at the limit")
            << QList<E> { E::neverAnswers, E::answers500, E::neverAnswers } << false << true;
    }
    void answers()
    {
        QFETCH(QList<Endpoint>, endpoints);
        QFETCH(bool, works);
        QFETCH(bool, endsAtTheLimit);
        Endpoints world(endpoints);
        FakeClock clock;
        const VirtualRun<bool> probe(clock, probeInternet(clock, world.targets, std::nullopt, 800ms));
        if (endsAtTheLimit) {
            // Every endpoint has been asked and the 500 answered at once; only
            // the silent ones hold the probe now.
            QVERIFY(pumpUntil([&] { return world.allAsked(); }));
            clock.advance(800ms);
        }
        QCOMPARE(probe.result(), works);
        // The 800 here, the one given to `probeInternet` and the one given to `advance` are the
        // same limit and have to change together.
        QCOMPARE(probe.endedAt(), endsAtTheLimit ? 800 : 0);
        // Without a proxy the requests go to the addresses, naming the host.
        for (const auto &server : world.servers) {
            for (const auto &request : server->requests)
                QVERIFY(hosts.contains(QString::fromLatin1(request.header("Host"))));
        }
    }

    void throughAProxyTheRequestsNameTheHosts()
    {
        RawHttpServer proxy;
        RawHttpReply noContent;
        noContent.status = 204;
        // Only the third target's path is scripted to give 204, which is why the expected request
        // below is the one for probe-three.test.
        proxy.script("/hotspot-detect.html", noContent);
        Endpoints world({ Endpoint::down, Endpoint::down, Endpoint::down });
        for (auto &target : world.targets)
            target.port = 80;
        // The targets now use port 80, the HTTP default, so the URL expected at the proxy carries
        // no port number.
        FakeClock clock;
        QVERIFY(VirtualRun<bool>(clock, probeInternet(clock, world.targets, proxy.endpoint(), 2s)).result());
        QStringList targets;
        for (const auto &request : proxy.requests)
            targets << QString::fromLatin1(request.target);
        QVERIFY2(targets.contains("http://probe-three.test/hotspot-detect.html"), qPrintable(targets.join(' ')));
        for (const auto &target : targets)
            QVERIFY2(!target.contains("127.0.0.1"), qPrintable(target));
    }

    void unusableProxyIsAFailureNotAnException()
    {
        // All three endpoints would answer 204 if asked directly, so a false result also shows
        // that the probe does not fall back to going around the proxy.
        Endpoints world({ Endpoint::answers204, Endpoint::answers204, Endpoint::answers204 });
        FakeClock clock;
        QVERIFY(!VirtualRun<bool>(clock, probeInternet(clock, world.targets, QStringLiteral("no port"), 1s)).result());
    }
};

QTEST_GUILESS_MAIN(TestProbeInternet)
#include "tst_probe_internet.moc"
