/*
 * Checks how a server link is turned into the IP addresses of its host. Literal addresses and
 * unusable links must be answered without a lookup, while names go to a HostLookup whose answer is
 * filtered and waited for only for a limited time. Most tests pass a fake lookup that records the
 * hosts it is asked for and answers on the shared fake clock; the last one uses the real clock and
 * the default resolver.
 */
#include "delayed_answer.h"
#include "fake_clock.h"
#include "real_await.h"
#include "sync_await.h"
#include "tunnel/server_addresses.h"

#include <QTest>

using namespace corvane;
using corvane::test::syncAwait;

using corvane::test::answerAfter;
using corvane::test::failAfter;

class ServerAddressesTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Runs after each data row. A lookup that was given up, such as the 3001 ms one, still has a
    // timer pending on the shared clock, and it must run out here instead of firing during the
    // next row.
    void cleanup() { QVERIFY(m_clock.runUntilIdle()); }

    void answersWithoutAskingTheResolver_data()
    {
        QTest::addColumn<QString>("link");
        QTest::addColumn<QStringList>("expected");
        QTest::addRow("IPv4 literal") << "vless://id@198.51.100.7:443?type=tcp" << QStringList { "198.51.100.7" };
        // The spaces around the link are deliberate: they must be trimmed before parsing.
        QTest::addRow("IPv4 literal of a hysteria2 link") << " hy2://pw@203.0.113.9 " << QStringList { "203.0.113.9" };
        // An IPv6 literal yields nothing, although IPv6 addresses from the resolver are kept.
        QTest::addRow("IPv6 literal") << "vless://id@[2001:db8::1]:443" << QStringList();
        // Without "//" the text after the scheme is a path, so there is no host to read.
        QTest::addRow("no host") << "vless:id@198.51.100.7" << QStringList();
        // Port 99999 is above 65535, which makes the whole link invalid, so even its readable name
        // is not looked up.
        QTest::addRow("unreadable link") << "vless://id@vpn.example.test:99999" << QStringList();
        QTest::addRow("not a link") << "just text" << QStringList();
    }

    void answersWithoutAskingTheResolver()
    {
        QFETCH(QString, link);
        QFETCH(QStringList, expected);
        QStringList asked;
        // Answers with an address that no row expects, so a needless lookup shows both in the
        // result and in the list of hosts.
        const HostLookup lookup = [&](QString host) {
            asked << host;
            return answerAfter<QStringList>(m_clock, 0ms, { QStringLiteral("192.0.2.1") });
        };
        QCOMPARE(syncAwait(m_clock, serverAddressesFor(link, m_clock, lookup)), expected);
        QCOMPARE(asked, QStringList());
    }

    void resolverAnswers_data()
    {
        QTest::addColumn<Millis>("delay");
        QTest::addColumn<QStringList>("answer");
        QTest::addColumn<QStringList>("expected");
        QTest::addRow("ten addresses with repeats: the first eight distinct, in order")
            << Millis(50)
            << QStringList { "192.0.2.1", "2001:db8::1", "192.0.2.1", "192.0.2.2", "192.0.2.3", "192.0.2.4",
                   "2001:db8::1", "192.0.2.5", "192.0.2.6", "192.0.2.7", "192.0.2.8" }
            << QStringList { "192.0.2.1", "2001:db8::1", "192.0.2.2", "192.0.2.3", "192.0.2.4", "192.0.2.5",
                   "192.0.2.6", "192.0.2.7" };
        QTest::addRow("answer just inside three seconds")
            << Millis(2999) << QStringList { "192.0.2.1" } << QStringList { "192.0.2.1" };
        QTest::addRow("answer after three seconds is not waited for")
            << Millis(3001) << QStringList { "192.0.2.1" } << QStringList();
        QTest::addRow("name that does not resolve") << Millis(20) << QStringList() << QStringList();
    }

    void resolverAnswers()
    {
        QFETCH(Millis, delay);
        QFETCH(QStringList, answer);
        QFETCH(QStringList, expected);
        QStringList asked;
        const HostLookup lookup = [&](QString host) {
            asked << host;
            return answerAfter(m_clock, delay, answer);
        };
        // The clock is shared by all rows and does not start at zero, so only the difference
        // counts.
        const auto started = m_clock.now();
        const auto link = QStringLiteral("vless://id@VPN.Example.test:443?type=ws");
        QCOMPARE(syncAwait(m_clock, serverAddressesFor(link, m_clock, lookup)), expected);
        // The host is asked for once, and in lower case, however the link spells it.
        QCOMPARE(asked, QStringList { "vpn.example.test" });
        // For the 3001 ms row this proves that the wait itself was cut off, not just that the late
        // answer was ignored.
        QVERIFY(m_clock.now() - started <= 3000);
    }

    void failingResolverGivesNothing()
    {
        // An exception from the resolver must end as an empty list and not reach the caller. The
        // link also has no port, which does not prevent the lookup.
        const HostLookup lookup = [&](QString) { return failAfter<QStringList>(m_clock, 10ms, "resolver failed"); };
        QCOMPARE(syncAwait(m_clock, serverAddressesFor("vless://id@vpn.example.test", m_clock, lookup)), QStringList());
    }

    void systemResolverKnowsLocalhost()
    {
        RealClock clock;
        const auto addresses = test::realAwait(clock, serverAddressesFor("vless://id@localhost:443", clock));
        // Which loopback address comes back depends on the machine's setup, so either is accepted.
        QVERIFY2(addresses.contains("127.0.0.1") || addresses.contains("::1"), qPrintable(addresses.join(", ")));
    }

private:
    FakeClock m_clock;
};

QTEST_GUILESS_MAIN(ServerAddressesTest)
#include "tst_server_addresses.moc"
