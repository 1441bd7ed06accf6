#include "platform/real_clock.h"
#include "probe_listeners.h"
#include "probes/socket_server_prober.h"
#include "real_await.h"
#include "tls_listener.h"

#include <QDir>
#include <QElapsedTimer>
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

// Short enough to keep the suite quick, long enough for loopback.
const ProbeLimits shortLimits { 300ms, 300ms, 300ms, 96 };

} // namespace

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

private:
    RealClock m_clock;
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

    SocketServerProber prober(m_clock); // the real 3-second limits
    QElapsedTimer elapsed;
    elapsed.start();
    const std::optional<int> delay = realAwait(m_clock, prober.ping(server));
    // Refusals end an attempt at once, not at the connect limit.
    QVERIFY2(elapsed.elapsed() < 1000, qPrintable(QString::number(elapsed.elapsed())));
    QCOMPARE(delay.has_value(), answered);
    if (delay)
        QVERIFY(*delay >= 0 && *delay < 1000);
    if (listening)
        QTRY_COMPARE(listener.accepted, 2);
}

void TestSocketServerProber::firstResultStandsWhenSecondAttemptTimesOut()
{
    OneSlotListener listener;
    SocketServerProber prober(m_clock, shortLimits);
    QElapsedTimer elapsed;
    elapsed.start();
    const std::optional<int> delay = realAwait(m_clock, prober.ping(realityAt(listener.port())));
    QVERIFY(delay.has_value());
    QVERIFY(*delay < 300);
    QVERIFY(elapsed.elapsed() >= 300); // the second attempt ran into its limit
}

void TestSocketServerProber::unansweredFirstAttemptEndsThePing()
{
    OneSlotListener listener;
    listener.fill();
    SocketServerProber prober(m_clock, shortLimits);
    QElapsedTimer elapsed;
    elapsed.start();
    QCOMPARE(realAwait(m_clock, prober.ping(realityAt(listener.port()))), std::nullopt);
    QVERIFY(elapsed.elapsed() >= 300);
    QVERIFY2(elapsed.elapsed() < 550, "no second attempt after an unanswered first");
}

void TestSocketServerProber::queuedProbeStillGetsItsWholeLimit()
{
    OneSlotListener silent;
    silent.fill();
    AcceptingListener accepting;
    ProbeLimits oneAtATime = shortLimits;
    oneAtATime.maxOpenSockets = 1;
    SocketServerProber prober(m_clock, oneAtATime);

    QElapsedTimer elapsed;
    elapsed.start();
    const auto delays = realAwait(m_clock, pingAll(prober, { realityAt(silent.port()), realityAt(accepting.port()) }));
    QVERIFY(elapsed.elapsed() >= 300); // it really waited behind the silent one
    QCOMPARE(delays[0], std::nullopt);
    QVERIFY2(delays[1].has_value(), "the wait at the gate must not count against the connect limit");
    QVERIFY(*delays[1] < 300);
}

void TestSocketServerProber::gateBoundsOpenSockets()
{
    OneSlotListener silent;
    silent.fill();
    ProbeLimits twoAtATime = shortLimits;
    twoAtATime.maxOpenSockets = 2;
    SocketServerProber prober(m_clock, twoAtATime);

    QElapsedTimer elapsed;
    elapsed.start();
    const QList<VpnServer> four(4, realityAt(silent.port()));
    const auto delays = realAwait(m_clock, pingAll(prober, four));
    QCOMPARE(delays, QList<std::optional<int>>(4, std::nullopt));
    // Two waves of two, each waiting out the limit.
    QVERIFY(elapsed.elapsed() >= 600);
    QVERIFY(elapsed.elapsed() < 1100);
}

void TestSocketServerProber::shutdownEndsProbesUnderWayAtOnce()
{
    OneSlotListener silent;
    silent.fill();
    AcceptingListener accepting;
    ProbeLimits twoAtATime; // the real limits: nothing ends by itself soon
    twoAtATime.maxOpenSockets = 2;
    SocketServerProber prober(m_clock, twoAtATime);

    QElapsedTimer elapsed;
    elapsed.start();
    // Two connecting, one waiting at the gate, one real check behind them.
    auto pings = pingAll(prober, QList<VpnServer>(3, realityAt(silent.port())));
    auto check = prober.realCheck(realityAt(silent.port()));
    QTest::qWait(50);
    QVERIFY(!prober.idle());
    prober.shutdown();
    QCOMPARE(realAwait(m_clock, std::move(pings)), QList<std::optional<int>>(3, std::nullopt));
    QCOMPARE(realAwait(m_clock, std::move(check)), std::optional<bool>(false));
    QVERIFY(elapsed.elapsed() < 1000);
    QVERIFY(prober.idle());

    // Once closing, probes answer without touching the network.
    QCOMPARE(realAwait(m_clock, prober.ping(realityAt(accepting.port()))), std::nullopt);
    QTest::qWait(50);
    QCOMPARE(accepting.accepted, 0);
}

void TestSocketServerProber::noSocketOutlivesItsProbe()
{
    AcceptingListener accepting;
    OneSlotListener silent;
    silent.fill();
    const quint16 refused = refusedPort();
    SocketServerProber prober(m_clock, shortLimits);
    QList<VpnServer> servers;
    for (int i = 0; i < 10; ++i) {
        servers << realityAt(accepting.port()) << realityAt(refused) << realityAt(silent.port())
                << serverAt(QStringLiteral("hy2://pw@127.0.0.1:%1").arg(refused));
    }
    realAwait(m_clock, pingAll(prober, servers.mid(0, 4))); // Qt's own descriptors settle first

    const int before = openDescriptors();
    const auto delays = realAwait(m_clock, pingAll(prober, servers));
    QCOMPARE(delays.size(), servers.size());
    QCOMPARE(realAwait(m_clock, prober.realCheck(realityAt(refused))), std::optional<bool>(false));
    QCOMPARE(realAwait(m_clock, prober.realCheck(realityAt(silent.port()))), std::optional<bool>(false));
    QTRY_COMPARE(accepting.accepted, 2 * 11); // the listener side has let go too
    QCOMPARE(openDescriptors(), before);
}

void TestSocketServerProber::realCheckAcceptsAnyCertificateUnderTheCamouflageName()
{
    TlsListener listener;
    QVERIFY(listener.ready());
    SocketServerProber prober(m_clock);
    const auto ok = realAwait(m_clock, prober.realCheck(realityAt(listener.serverPort())));
    QCOMPARE(ok, std::optional<bool>(true));
    QCOMPARE(listener.serverNames, QStringList { "camouflage.test" });
}

void TestSocketServerProber::realCheckFails_data()
{
    QTest::addColumn<QString>("peer");
    QTest::addRow("refused port") << "refused";
    QTest::addRow("peer closes before the handshake") << "closing";
    QTest::addRow("connect times out") << "unanswered";
    QTest::addRow("handshake times out") << "silent";
}

void TestSocketServerProber::realCheckFails()
{
    QFETCH(QString, peer);
    AcceptingListener closing;
    OneSlotListener silent;
    if (peer == "unanswered")
        silent.fill();
    const quint16 port = peer == "refused" ? refusedPort() : peer == "closing" ? closing.port() : silent.port();
    SocketServerProber prober(m_clock, shortLimits);
    QElapsedTimer elapsed;
    elapsed.start();
    QCOMPARE(realAwait(m_clock, prober.realCheck(realityAt(port))), std::optional<bool>(false));
    QVERIFY(elapsed.elapsed() < 1000);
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
    SocketServerProber prober(m_clock);
    QCOMPARE(realAwait(m_clock, prober.realCheck(realityAt(listener.port(), query))), std::nullopt);
    QTest::qWait(100);
    QCOMPARE(listener.accepted, 0);
}

QTEST_GUILESS_MAIN(TestSocketServerProber)
#include "tst_socket_server_prober.moc"
