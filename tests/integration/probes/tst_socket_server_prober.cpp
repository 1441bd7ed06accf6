#include "counting_clock.h"
#include "platform/real_clock.h"
#include "probe_listeners.h"
#include "probes/socket_server_prober.h"
#include "real_await.h"
#include "tls_listener.h"
#include "virtual_run.h"

#include <QDir>
#include <QTest>

#include <vector>

using namespace corvane;
using namespace corvane::test;

namespace {

VpnServer serverAt(const QString &link)
{
    const auto server = VpnServer::tryParse(link);
    if (!server)
        qFatal("test link does not parse: %s", qPrintable(link));
    return *server;
}

VpnServer realityAt(quint16 port, const QString &query = QStringLiteral("security=reality&sni=camouflage.test"))
{
    return serverAt(QStringLiteral("vless://id@127.0.0.1:%1?%2#Рига").arg(port).arg(query));
}

// Starts every ping at once, as a measurement pass does, then collects them.
QCoro::Task<QList<std::optional<int>>> pingAll(ServerProber &prober, QList<VpnServer> servers)
{
    std::vector<QCoro::Task<std::optional<int>>> running;
    for (const VpnServer &server : servers)
        running.push_back(prober.ping(server));
    QList<std::optional<int>> delays;
    for (auto &task : running)
        delays.append(co_await std::move(task));
    co_return delays;
}

int openDescriptors()
{
    return int(QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::Files | QDir::System).size());
}

// Short enough to keep the real-time test quick, long enough for loopback;
// distinct, so that when a probe ends tells which limit ended it.
const ProbeLimits shortLimits { 300ms, 400ms, 500ms, 96 };

} // namespace

// The prober runs on virtual time against real loopback sockets: real events
// are pumped while time stands still, and time moves only once the probes
// wait on their limits, so every limit is seen to end a probe at its exact
// virtual moment.
class TestSocketServerProber : public QObject {
    Q_OBJECT

private slots:
    void ping_data();
    void ping();
    void firstResultStandsWhenSecondAttemptTimesOut();
    void unansweredFirstAttemptEndsThePing();
    void queuedProbeStillGetsItsWholeLimit();
    void gateBoundsOpenSockets();
    void noSocketOutlivesItsProbe();
    void shutdownEndsProbesUnderWayAtOnce();
    void realCheckAcceptsAnyCertificateUnderTheCamouflageName();
    void realCheckFails_data();
    void realCheckFails();
    void realCheckWithoutCamouflageNameOpensNoSocket_data();
    void realCheckWithoutCamouflageNameOpensNoSocket();
};

void TestSocketServerProber::ping_data()
{
    QTest::addColumn<QString>("scheme");
    QTest::addColumn<QString>("host");
    QTest::addColumn<bool>("listening");
    QTest::addColumn<bool>("answered");

    QTest::addRow("reality, accepting port") << "vless"
                                             << "127.0.0.1" << true << true;
    QTest::addRow("hysteria2, accepting port") << "hy2"
                                               << "127.0.0.1" << true << true;
    QTest::addRow("reality, refused port: unreachable") << "vless"
                                                        << "127.0.0.1" << false << false;
    QTest::addRow("hysteria2, refused port: the refusal proves the host is up") << "hysteria2"
                                                                                << "127.0.0.1" << false << true;
    QTest::addRow("hysteria2, accepting IPv6 loopback") << "hy2"
                                                        << "::1" << true << true;
    QTest::addRow("reality, refused IPv6 loopback") << "vless"
                                                    << "::1" << false << false;
}

void TestSocketServerProber::ping()
{
    QFETCH(QString, scheme);
    QFETCH(QString, host);
    QFETCH(bool, listening);
    QFETCH(bool, answered);
    const QHostAddress address(host);
    AcceptingListener listener(address);
    const quint16 port = listening ? listener.port() : refusedPort();
    const QString hostPart = address.protocol() == QAbstractSocket::IPv6Protocol ? '[' + host + ']' : host;
    const VpnServer server = serverAt(QStringLiteral("%1://id@%2:%3#Рига").arg(scheme, hostPart).arg(port));

    CountingClock clock;
    SocketServerProber prober(clock); // the real 3-second limits
    // Time never moves here: refusals end an attempt at once, not at the
    // connect limit, and each attempt took no virtual time at all.
    const VirtualRun<std::optional<int>> ping(clock, prober.ping(server));
    QCOMPARE(ping.result(), answered ? std::optional<int>(0) : std::nullopt);
    if (listening) {
        QVERIFY(listener.settle());
        QCOMPARE(listener.accepted(), 2);
    }
}

void TestSocketServerProber::firstResultStandsWhenSecondAttemptTimesOut()
{
    OneSlotListener listener;
    CountingClock clock;
    SocketServerProber prober(clock, shortLimits);
    const VirtualRun<std::optional<int>> ping(clock, prober.ping(realityAt(listener.port())));
    // The first attempt takes the listener's one slot; the second arms its
    // limit and goes unanswered.
    QVERIFY(pumpUntil([&] { return clock.armed() == 2; }));
    clock.advance(300ms);
    QCOMPARE(ping.result(), std::optional<int>(0));
    QCOMPARE(ping.endedAt(), 300); // when the second attempt ran into its limit
}

void TestSocketServerProber::unansweredFirstAttemptEndsThePing()
{
    OneSlotListener listener;
    listener.fill();
    CountingClock clock;
    SocketServerProber prober(clock, shortLimits);
    const VirtualRun<std::optional<int>> ping(clock, prober.ping(realityAt(listener.port())));
    clock.advance(300ms);
    QCOMPARE(clock.armed(), 1); // no second attempt after an unanswered first
    QCOMPARE(ping.result(), std::nullopt);
    QCOMPARE(ping.endedAt(), 300);
}

void TestSocketServerProber::queuedProbeStillGetsItsWholeLimit()
{
    OneSlotListener silent;
    silent.fill();
    AcceptingListener accepting;
    ProbeLimits oneAtATime = shortLimits;
    oneAtATime.maxOpenSockets = 1;
    CountingClock clock;
    SocketServerProber prober(clock, oneAtATime);

    const VirtualRun<QList<std::optional<int>>> pings(
        clock, pingAll(prober, { realityAt(silent.port()), realityAt(accepting.port()) }));
    clock.advance(299ms);
    // It really waits behind the silent one.
    QVERIFY(accepting.settle());
    QCOMPARE(accepting.accepted(), 0);
    clock.advance(1ms);
    const auto delays = pings.result();
    QCOMPARE(delays[0], std::nullopt);
    QVERIFY2(delays[1].has_value(), "the wait at the gate must not count against the connect limit");
    QCOMPARE(*delays[1], 0);
    QCOMPARE(pings.endedAt(), 300);
}

void TestSocketServerProber::gateBoundsOpenSockets()
{
    OneSlotListener silent;
    silent.fill();
    ProbeLimits twoAtATime = shortLimits;
    twoAtATime.maxOpenSockets = 2;
    CountingClock clock;
    SocketServerProber prober(clock, twoAtATime);

    const QList<VpnServer> four(4, realityAt(silent.port()));
    const VirtualRun<QList<std::optional<int>>> pings(clock, pingAll(prober, four));
    QCOMPARE(clock.armed(), 2); // two connecting, two waiting at the gate
    clock.advance(300ms);
    QVERIFY(pumpUntil([&] { return clock.armed() == 4; }));
    clock.advance(300ms);
    QCOMPARE(pings.result(), QList<std::optional<int>>(4, std::nullopt));
    // Two waves of two, each waiting out the whole limit.
    QCOMPARE(pings.endedAt(), 600);
}

void TestSocketServerProber::shutdownEndsProbesUnderWayAtOnce()
{
    OneSlotListener silent;
    silent.fill();
    AcceptingListener accepting;
    ProbeLimits twoAtATime; // the real limits: nothing ends by itself soon
    twoAtATime.maxOpenSockets = 2;
    CountingClock clock;
    SocketServerProber prober(clock, twoAtATime);

    // Two connecting, one waiting at the gate, one real check behind them.
    const VirtualRun<QList<std::optional<int>>> pings(
        clock, pingAll(prober, QList<VpnServer>(3, realityAt(silent.port()))));
    const VirtualRun<std::optional<bool>> check(clock, prober.realCheck(realityAt(silent.port())));
    QCOMPARE(clock.armed(), 2);
    QVERIFY(!prober.idle());
    prober.shutdown();
    // Time never moves here: only the shutdown can end them.
    QCOMPARE(pings.result(), QList<std::optional<int>>(3, std::nullopt));
    QCOMPARE(check.result(), std::optional<bool>(false));
    QVERIFY(prober.idle());

    // Once closing, probes answer without touching the network.
    const VirtualRun<std::optional<int>> late(clock, prober.ping(realityAt(accepting.port())));
    QCOMPARE(late.result(), std::nullopt);
    QVERIFY(accepting.settle());
    QCOMPARE(accepting.accepted(), 0);
}

// About descriptors, not time: on the real clock, with the silent probes
// running into their limits for real.
void TestSocketServerProber::noSocketOutlivesItsProbe()
{
    AcceptingListener accepting;
    OneSlotListener silent;
    silent.fill();
    const quint16 refused = refusedPort();
    RealClock clock;
    SocketServerProber prober(clock, shortLimits);
    QList<VpnServer> servers;
    for (int i = 0; i < 10; ++i) {
        servers << realityAt(accepting.port()) << realityAt(refused) << realityAt(silent.port())
                << serverAt(QStringLiteral("hy2://pw@127.0.0.1:%1").arg(refused));
    }
    // Qt's own descriptors, and the listener's, settle first.
    realAwait(clock, pingAll(prober, servers.mid(0, 4)));
    QVERIFY(accepting.settle());

    const int before = openDescriptors();
    const auto delays = realAwait(clock, pingAll(prober, servers));
    QCOMPARE(delays.size(), servers.size());
    QCOMPARE(realAwait(clock, prober.realCheck(realityAt(refused))), std::optional<bool>(false));
    QCOMPARE(realAwait(clock, prober.realCheck(realityAt(silent.port()))), std::optional<bool>(false));
    QVERIFY(accepting.settle()); // the listener side has let go too
    QCOMPARE(accepting.accepted(), 2 * 11);
    QCOMPARE(openDescriptors(), before);
}

void TestSocketServerProber::realCheckAcceptsAnyCertificateUnderTheCamouflageName()
{
    TlsListener listener;
    QVERIFY(listener.ready());
    CountingClock clock;
    SocketServerProber prober(clock);
    const VirtualRun<std::optional<bool>> check(clock, prober.realCheck(realityAt(listener.serverPort())));
    QCOMPARE(check.result(), std::optional<bool>(true));
    QCOMPARE(listener.serverNames, QStringList { "camouflage.test" });
}

void TestSocketServerProber::realCheckFails_data()
{
    QTest::addColumn<QString>("peer");
    // Limits armed once the check is stuck waiting (none: it ends by itself).
    QTest::addColumn<int>("stuckAfter");
    QTest::addColumn<qint64>("endsAt");
    QTest::addRow("refused port: at once") << "refused" << 0 << qint64(0);
    QTest::addRow("peer closes before the handshake: at once") << "closing" << 0 << qint64(0);
    QTest::addRow("connect unanswered: at the real check's connect limit") << "unanswered" << 1 << qint64(400);
    QTest::addRow("handshake unanswered: at the handshake limit") << "silent" << 2 << qint64(500);
}

void TestSocketServerProber::realCheckFails()
{
    QFETCH(QString, peer);
    QFETCH(int, stuckAfter);
    QFETCH(qint64, endsAt);
    AcceptingListener closing;
    OneSlotListener silent;
    if (peer == "unanswered")
        silent.fill();
    const quint16 port = peer == "refused" ? refusedPort() : peer == "closing" ? closing.port() : silent.port();
    CountingClock clock;
    SocketServerProber prober(clock, shortLimits);
    const VirtualRun<std::optional<bool>> check(clock, prober.realCheck(realityAt(port)));
    if (stuckAfter > 0) {
        QVERIFY(pumpUntil([&] { return clock.armed() == stuckAfter; }));
        clock.advance(Millis(endsAt));
    }
    QCOMPARE(check.result(), std::optional<bool>(false));
    QCOMPARE(check.endedAt(), endsAt);
}

void TestSocketServerProber::realCheckWithoutCamouflageNameOpensNoSocket_data()
{
    QTest::addColumn<QString>("query");
    QTest::addRow("reality without sni") << "security=reality&pbk=k";
    QTest::addRow("reality with empty sni") << "security=reality&sni=";
    QTest::addRow("tls with sni") << "security=tls&sni=camouflage.test";
}

void TestSocketServerProber::realCheckWithoutCamouflageNameOpensNoSocket()
{
    QFETCH(QString, query);
    AcceptingListener listener;
    CountingClock clock;
    SocketServerProber prober(clock);
    const VirtualRun<std::optional<bool>> check(clock, prober.realCheck(realityAt(listener.port(), query)));
    QCOMPARE(check.result(), std::nullopt);
    QVERIFY(listener.settle());
    QCOMPARE(listener.accepted(), 0);
}

QTEST_GUILESS_MAIN(TestSocketServerProber)
#include "tst_socket_server_prober.moc"
