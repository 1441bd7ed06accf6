/*
 * Checks how servers are split into groups, ranked by delay and load, and lined up as connection
 * candidates. Rows use short names: serverNamed turns a name into a parsed server, pingsOf and
 * loadsOf build the tables that ranking reads, and namesOf turns the results back into names for
 * comparison. A stored choice goes through selectedServerUrlFrom before it reaches
 * connectionCandidates.
 */
#include "servers/server_groups.h"
#include "servers/server_ranking.h"

#include <QTest>

using namespace corvane;

namespace {

// Servers by short name, each standing for a real share link. Pairs on one
// place and host: m1/x1/x3 (Амстердам), m2/x2/h2 (Рига); w1 and w2 are chained.
const QHash<QString, QString> catalog {
    { "m1", "vless://id@ams.test?security=reality&sni=cdn.test#Амстердам" },
    { "x1", "vless://id@ams.test:8443?type=xhttp#Амстердам" },
    { "m2", "vless://id@riga.test?security=reality&sni=cdn.test#Рига" },
    { "x2", "vless://id@riga.test:8443?type=splithttp#Рига" },
    { "h2", "hy2://pw@riga.test#Рига" },
    { "x3", "vless://id@ams.test:2053?type=xhttp&path=%2Fb#Амстердам" },
    { "w1", "vless://id@msk.test#Москва › Амстердам" },
    { "w2", "vless://id@msk.test:8443?type=xhttp#Москва > Рига" },
};

VpnServer serverNamed(const QString &name)
{
    if (catalog.contains(name))
        return *VpnServer::tryParse(catalog.value(name));
    // Ranking rows invent servers: host "<name>.test", load looked up by it.
    return *VpnServer::tryParse(QStringLiteral("vless://id@%1.test#%1").arg(name));
}

QList<VpnServer> serversNamed(const QStringList &names)
{
    QList<VpnServer> servers;
    for (const QString &name : names)
        servers.append(serverNamed(name));
    return servers;
}

// Searches the catalog backwards, from link to name, so its links must stay distinct. An invented
// server is not found there, and its label, which equals the invented name, is used instead.
QStringList namesOf(const QList<VpnServer> &servers)
{
    QStringList names;
    for (const VpnServer &server : servers) {
        const QString link = catalog.key(server.link);
        names.append(link.isEmpty() ? server.name : link);
    }
    return names;
}

// "name=delay" entries; "name=null" is a server that did not answer.
ServerPings pingsOf(const QStringList &entries)
{
    ServerPings pings;
    for (const QString &entry : entries) {
        const QStringList parts = entry.split('=');
        // "u1=null" stores an entry without a delay, while a name left out of the row has no entry
        // at all. Ranking has to treat both as unmeasured.
        const std::optional<int> delay = parts[1] == "null" ? std::nullopt : std::optional<int>(parts[1].toInt());
        pings.insert(serverNamed(parts[0]).link, delay);
    }
    return pings;
}

// "name=load" entries, keyed by the server's host as the service does.
ServerLoads loadsOf(const QStringList &entries)
{
    ServerLoads loads;
    for (const QString &entry : entries) {
        const QStringList parts = entry.split('=');
        loads.insert(serverNamed(parts[0]).host, parts[1].toDouble());
    }
    return loads;
}

} // namespace

class TestServerRanking : public QObject {
    Q_OBJECT

private slots:
    void groups();
    void selectedServer_data();
    void selectedServer();
    void rank_data();
    void rank();
    void candidates_data();
    void candidates();
};

void TestServerRanking::groups()
{
    // The mixed order shows that each group keeps the order of the list. w2 has type=xhttp yet
    // lands among the whitelist servers and not the extras, so a chained label outweighs the
    // protocol.
    const auto all = serversNamed({ "w1", "m1", "x1", "h2", "m2", "w2", "x2" });
    QCOMPARE(namesOf(mainServers(all)), QStringList({ "m1", "m2" }));
    QCOMPARE(namesOf(extraServers(all)), QStringList({ "x1", "h2", "x2" }));
    QCOMPARE(namesOf(whitelistServers(all)), QStringList({ "w1", "w2" }));
    QVERIFY(hasWhitelistServers(all));
    QVERIFY(!hasWhitelistServers(serversNamed({ "m1", "x1", "h2" })));
    QVERIFY(mainServers({}).isEmpty());
}

void TestServerRanking::selectedServer_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("expected");
    QTest::addRow("offered main server") << "m1"
                                         << "m1";
    QTest::addRow("offered xhttp server") << "x1"
                                          << "x1";
    // w1 is in the offered list, so it is the chain in its label that voids the choice, not its
    // absence.
    QTest::addRow("chained server counts as no choice") << "w1"
                                                        << "";
    // m2 has a link in the catalog but is not among the three servers offered.
    QTest::addRow("no longer offered") << "m2"
                                       << "";
    QTest::addRow("nothing stored") << ""
                                    << "";
}

void TestServerRanking::selectedServer()
{
    QFETCH(QString, stored);
    QFETCH(QString, expected);
    const auto servers = serversNamed({ "m1", "x1", "w1" });
    const auto storedLink = stored.isEmpty() ? std::nullopt : std::optional<QString>(catalog.value(stored));
    const auto selected = selectedServerUrlFrom(servers, storedLink);
    QCOMPARE(selected.value_or(QString()), catalog.value(expected));
}

void TestServerRanking::rank_data()
{
    QTest::addColumn<QStringList>("servers");
    QTest::addColumn<QStringList>("pings");
    QTest::addColumn<QStringList>("loads");
    QTest::addColumn<QStringList>("expected");

    // The limit is the larger of 1.5 × 60 = 90 and 60 + 40 = 100, so b competes and c, at 101,
    // does not, despite its lowest load. The servers left over follow by delay.
    QTest::addRow("delays 60/90/101, loads .9/.5/.1 → 90 first")
        << QStringList { "a", "b", "c" } << QStringList { "a=60", "b=90", "c=101" }
        << QStringList { "a=0.9", "b=0.5", "c=0.1" } << QStringList { "b", "a", "c" };
    // Here 1.5 × 200 = 300 exceeds 200 + 40, and b sits exactly on it.
    QTest::addRow("delays 200/300: a delay equal to the 1.5× limit still competes")
        << QStringList { "a", "b" } << QStringList { "a=200", "b=300" } << QStringList { "a=0.9", "b=0.1" }
        << QStringList { "b", "a" };
    QTest::addRow("loads 0.5 vs 0.46: not lower by more than 0.05")
        << QStringList { "a", "b" } << QStringList { "a=200", "b=300" } << QStringList { "a=0.5", "b=0.46" }
        << QStringList { "a", "b" };
    // a is taken as 0.5, and 0.44 is lower by 0.06, just past the margin.
    QTest::addRow("no load counts as 0.5") << QStringList { "a", "b" } << QStringList { "a=60", "b=90" }
                                           << QStringList { "b=0.44" } << QStringList { "b", "a" };
    QTest::addRow("no load on the slower one counts as 0.5")
        << QStringList { "a", "b" } << QStringList { "a=60", "b=90" } << QStringList { "a=0.56" }
        << QStringList { "b", "a" };
    // 1.5 × 10 = 15 would shut b out; 10 + 40 = 50 lets it in exactly at the limit.
    QTest::addRow("small delays: the limit is d + 40, not 1.5 × d")
        << QStringList { "a", "b" } << QStringList { "a=10", "b=50" } << QStringList { "a=0.9", "b=0.1" }
        << QStringList { "b", "a" };
    QTest::addRow("beyond the limit never replaces the fastest")
        << QStringList { "a", "b" } << QStringList { "a=60", "b=101" } << QStringList { "a=0.9", "b=0.0" }
        << QStringList { "a", "b" };
    // From a (0.9) the lead passes to b (0.6). c is only 0.02 lower and is skipped, then d (0.3)
    // beats b. The winner moves to the front and a, b, c stay in delay order.
    QTest::addRow("the walk keeps the lowest load, each step needing the margin")
        << QStringList { "a", "b", "c", "d" } << QStringList { "a=60", "b=70", "c=80", "d=90" }
        << QStringList { "a=0.9", "b=0.6", "c=0.58", "d=0.3" } << QStringList { "d", "a", "b", "c" };
    QTest::addRow("nothing measured: order unchanged")
        << QStringList { "c", "a", "b" } << QStringList {} << QStringList { "a=0.1" } << QStringList { "c", "a", "b" };
    // With no loads given, a and b tie at 0.5, so the faster b stays ahead. u1 has an empty entry
    // and u2 has none, yet they are kept together.
    QTest::addRow("unanswered counts as unmeasured, kept in given order after the measured")
        << QStringList { "u1", "a", "u2", "b" } << QStringList { "u1=null", "a=50", "b=40" } << QStringList {}
        << QStringList { "b", "a", "u1", "u2" };
    QTest::addRow("only unanswered: order unchanged")
        << QStringList { "b", "a" } << QStringList { "a=null", "b=null" } << QStringList {} << QStringList { "b", "a" };
}

void TestServerRanking::rank()
{
    QFETCH(QStringList, servers);
    QFETCH(QStringList, pings);
    QFETCH(QStringList, loads);
    QTEST(namesOf(rankServers(serversNamed(servers), pingsOf(pings), loadsOf(loads))), "expected");
}

void TestServerRanking::candidates_data()
{
    QTest::addColumn<QStringList>("servers");
    QTest::addColumn<QStringList>("pings");
    QTest::addColumn<bool>("whitelistMode");
    QTest::addColumn<QString>("selected");
    QTest::addColumn<QStringList>("expected");

    const QStringList all { "w1", "m1", "x1", "h2", "m2", "w2", "x2", "x3" };
    // A variant belongs to a main server when label and host match; the port plays no part. h2
    // shares m2's place but is not xhttp, so it is left out, as are the chained servers.
    QTest::addRow("automatic: ranked main servers, then each one's xhttp variants")
        << all << QStringList { "m1=80", "m2=50" } << false << "" << QStringList { "m2", "m1", "x2", "x1", "x3" };
    QTest::addRow("automatic, nothing measured: main servers in list order")
        << all << QStringList {} << false << "" << QStringList { "m1", "m2", "x1", "x3", "x2" };
    // x2 is missing on purpose: once a server is chosen, only its own variants are added.
    QTest::addRow("chosen server first, its xhttp variants, then the ranked rest")
        << all << QStringList { "m1=80", "m2=50" } << false << "m1" << QStringList { "m1", "x1", "x3", "m2" };
    QTest::addRow("chosen xhttp server: the other variants follow, not itself")
        << all << QStringList { "m2=50" } << false << "x1" << QStringList { "x1", "x3", "m2", "m1" };
    // m1 has the lowest delay of all, but it is not chained and so never enters this pool.
    QTest::addRow("whitelist mode ranks chained servers and ignores the choice")
        << all << QStringList { "w1=90", "w2=30", "m1=10" } << true << "m1" << QStringList { "w2", "w1" };
    QTest::addRow("whitelist mode without chained servers ranks the main ones, no variants") << QStringList { "m1",
        "x1", "m2" } << QStringList { "m2=20", "m1=40" } << true << "" << QStringList { "m2", "m1" };
    // With x1 itself in the pool, the search for xhttp servers at its place finds x1 again and
    // appends it a second time.
    QTest::addRow("no main server: all servers are the pool, variants may repeat")
        << QStringList { "x1", "h2" } << QStringList {} << false << "" << QStringList { "x1", "h2", "x1" };
    QTest::addRow("no servers") << QStringList {} << QStringList {} << true << "" << QStringList {};
}

void TestServerRanking::candidates()
{
    QFETCH(QStringList, servers);
    QFETCH(QStringList, pings);
    QFETCH(bool, whitelistMode);
    QFETCH(QString, selected);
    const auto list = serversNamed(servers);
    // A row without a choice looks up a name the catalog lacks, and the result matches no offered
    // link, so the automatic order applies.
    const auto selectedUrl = selectedServerUrlFrom(list, catalog.value(selected));
    // No loads are passed, so all servers count as 0.5 and the delays alone decide the ranking.
    QTEST(namesOf(connectionCandidates(list, pingsOf(pings), {}, selectedUrl, whitelistMode)), "expected");
}

QTEST_GUILESS_MAIN(TestServerRanking)
#include "tst_server_ranking.moc"
