/*
 * Checks the outbound, DNS and sniffing edits made to a core's JSON configuration, and the
 * complete client document built from a share link. The mode tests go through clientConfigText,
 * which answers text, while the rest hand parsed JSON to applySplitRouting, which edits it in
 * place. Large results are compared with stored fixtures and small ones with literals. The
 * documents are ordered_json, so a change in key order fails a comparison just as a changed value
 * does.
 */
#include "platform/service_config.h"
#include "xray/client_config.h"
#include "xray/split_routing.h"
#include "xray_fixture.h"

#include <QTest>

using namespace corvane;
using corvane::test::documentLines;
using corvane::test::xrayFixture;
using nlohmann::ordered_json;

namespace {

const QString wsLink = QStringLiteral("vless://b831381d-6324-4d53-ad4f-8cda48b30811@vpn.example.test:443?type=ws"
                                      "&path=%2Fws&host=ws.example.test&security=tls&fp=chrome");

// The dump is compact and keeps insertion order, so an expected text must have no spaces between
// tokens and must list new keys where the code adds them. Parsing throws if the input is not valid
// JSON.
QString routed(const char *input, bool bypassRu)
{
    auto config = ordered_json::parse(input);
    applySplitRouting(config, bypassRu, ServiceConfig::builtIn());
    config.erase("routing"); // the rules are compared as whole documents elsewhere
    return QString::fromStdString(config.dump());
}

} // namespace

// Qt Test runs the private slots in order of declaration and calls a slot named with _data first,
// to fill the rows its partner fetches.
class SplitRoutingTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void clientConfigForEachMode_data()
    {
        QTest::addColumn<RouteMode>("mode");
        QTest::addColumn<QString>("fixture");
        QTest::addRow("smart: blocked services through the tunnel, Russian destinations and DNS direct")
            << RouteMode::smart << "client-smart";
        // Custom and off name the same fixture, so the two modes must give identical text.
        QTest::addRow("custom: the core sends everything through the tunnel")
            << RouteMode::custom << "client-tunnel-all";
        QTest::addRow("off: everything through the tunnel") << RouteMode::off << "client-tunnel-all";
    }

    void clientConfigForEachMode()
    {
        QFETCH(RouteMode, mode);
        QFETCH(QString, fixture);
        const auto text = clientConfigText(wsLink, bypassRuFor(mode), ServiceConfig::builtIn());
        // The comparison by lines comes first because its failure points at one line. Parsing
        // hides whitespace, so the raw text is compared as well.
        QCOMPARE(documentLines(ordered_json::parse(text)), documentLines(xrayFixture(fixture)));
        QCOMPARE(text, xrayFixture(fixture).dump()); // compact, one line
    }

    void dnsFromTheSocksInboundGoesToTheCoresResolver_data()
    {
        // Custom has no row because the table above already holds it to the same document as off.
        QTest::addColumn<RouteMode>("mode");
        QTest::addRow("smart") << RouteMode::smart;
        QTest::addRow("off") << RouteMode::off;
    }

    // The rule must name an inbound the core really has: the SOCKS one,
    // which is the only one that carries UDP.
    void dnsFromTheSocksInboundGoesToTheCoresResolver()
    {
        QFETCH(RouteMode, mode);
        const auto config = ordered_json::parse(clientConfigText(wsLink, bypassRuFor(mode), ServiceConfig::builtIn()));
        std::string udpInbound;
        for (const auto &inbound : config["inbounds"]) {
            // The settings are read for SOCKS inbounds alone, and a missing udp key counts as
            // false.
            if (inbound["protocol"] == "socks" && inbound["settings"].value("udp", false))
                udpInbound = inbound["tag"];
        }
        // Without this check, a missing UDP inbound would show up only as a missing route further
        // down.
        QVERIFY(!udpInbound.empty());
        QString route;
        for (const auto &rule : config["routing"]["rules"]) {
            // A rule without inboundTag gets an empty list and so cannot match. The port is
            // compared as text, so a range that includes 53 would not count either.
            const auto tags = rule.value("inboundTag", ordered_json::array());
            if (rule.value("network", "") == "udp" && rule.value("port", "") == "53"
                && std::find(tags.begin(), tags.end(), udpInbound) != tags.end()) {
                route = QString::fromStdString(rule["outboundTag"]);
                // The core applies the first rule that matches, so a later one for the same
                // traffic must not replace the answer.
                break;
            }
        }
        // With no matching rule the route is still a null string, which differs from dns-out and
        // fails here.
        QCOMPARE(route, QStringLiteral("dns-out"));
    }

    void outboundsAndDns_data()
    {
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<bool>("bypassRu");
        QTest::addColumn<QString>("expected");
        // The direct outbound is created even though bypassRu is false, because the three
        // outbounds do not depend on the mode.
        QTest::addRow("no outbounds: the three the rules name are created")
            << QByteArray(R"({"inbounds":[]})") << false
            << R"({"inbounds":[],"outbounds":[{"protocol":"freedom","tag":"direct"},)"
               R"({"protocol":"blackhole","tag":"block"},{"protocol":"dns","tag":"dns-out"}]})";
        // An outbound is recognised by its tag alone: direct keeps its protocol x, and only block
        // is added, at the end.
        QTest::addRow("existing tags are kept, only missing ones appended")
            << QByteArray(R"({"outbounds":[{"tag":"dns-out","protocol":"dns"},{"tag":"direct","protocol":"x"}]})")
            << false
            << R"({"outbounds":[{"tag":"dns-out","protocol":"dns"},{"tag":"direct","protocol":"x"},)"
               R"({"protocol":"blackhole","tag":"block"}]})";
        // The older entry is matched by address, so its extra port does not save it: four servers
        // go in and four come out. In the raw literals \\. is JSON for one backslash and a dot,
        // which makes the pattern match a literal dot.
        QTest::addRow("smart: one Russian resolver first, an older entry for it dropped, the rest kept in order")
            << QByteArray(R"({"outbounds":[{"tag":"direct"},{"tag":"block"},{"tag":"dns-out"}],)"
                          R"("dns":{"servers":[{"address":"77.88.8.8","port":53},"8.8.8.8","8.8.4.4",)"
                          R"({"address":"1.1.1.1"}],"queryStrategy":"UseIPv4"}})")
            << true
            << R"({"outbounds":[{"tag":"direct"},{"tag":"block"},{"tag":"dns-out"}],"dns":{"servers":[)"
               R"({"address":"77.88.8.8","domains":["geosite:category-ru","regexp:\\.ru$","regexp:\\.su$",)"
               R"("regexp:\\.xn--p1ai$"],"skipFallback":true},"8.8.8.8","8.8.4.4",{"address":"1.1.1.1"}],)"
               R"("queryStrategy":"UseIPv4"}})";
        QTest::addRow("smart without DNS: the plain servers after the Russian one")
            << QByteArray(R"({"outbounds":[{"tag":"direct"},{"tag":"block"},{"tag":"dns-out"}]})") << true
            << R"({"outbounds":[{"tag":"direct"},{"tag":"block"},{"tag":"dns-out"}],"dns":{"servers":[)"
               R"({"address":"77.88.8.8","domains":["geosite:category-ru","regexp:\\.ru$","regexp:\\.su$",)"
               R"("regexp:\\.xn--p1ai$"],"skipFallback":true},"8.8.8.8","8.8.4.4"]}})";
        QTest::addRow("smart with DNS but no server list: one plain server")
            << QByteArray(R"({"outbounds":[{"tag":"direct"},{"tag":"block"},{"tag":"dns-out"}],)"
                          R"("dns":{"queryStrategy":"UseIPv4"}})")
            << true
            << R"({"outbounds":[{"tag":"direct"},{"tag":"block"},{"tag":"dns-out"}],"dns":{"queryStrategy":)"
               R"("UseIPv4","servers":[{"address":"77.88.8.8","domains":["geosite:category-ru","regexp:\\.ru$",)"
               R"("regexp:\\.su$","regexp:\\.xn--p1ai$"],"skipFallback":true},"8.8.8.8"]}})";
        // The address is the Russian resolver's, yet the entry gains no domains and is not moved
        // while bypassRu is false.
        QTest::addRow("not smart: DNS untouched")
            << QByteArray(R"({"outbounds":[{"tag":"direct"},{"tag":"block"},{"tag":"dns-out"}],)"
                          R"("dns":{"servers":[{"address":"77.88.8.8"}]}})")
            << false
            << R"({"outbounds":[{"tag":"direct"},{"tag":"block"},{"tag":"dns-out"}],)"
               R"("dns":{"servers":[{"address":"77.88.8.8"}]}})";
    }

    void outboundsAndDns()
    {
        QFETCH(QByteArray, input);
        QFETCH(bool, bypassRu);
        QFETCH(QString, expected);
        QCOMPARE(routed(input.constData(), bypassRu), expected);
    }

    // The input is an already finished document, so applying the function again must change
    // nothing. Rules, resolver or outbounds that were appended without looking for existing ones
    // would appear twice in the comparison.
    void reapplyingKeepsOneRussianResolverAndOneOfEachOutbound()
    {
        auto config = ordered_json::parse(xrayFixture("client-smart").dump());
        applySplitRouting(config, true, ServiceConfig::builtIn());
        QCOMPARE(documentLines(config), documentLines(xrayFixture("client-smart")));
    }

    // Inbound a has sniffing switched off and b has none, and both must end with the same block.
    // Only the inbounds are compared, since the call adds outbounds to this document too.
    void everyInboundSniffs()
    {
        auto config = ordered_json::parse(R"({"inbounds":[{"tag":"a","sniffing":{"enabled":false}},{"tag":"b"}]})");
        applySplitRouting(config, false, ServiceConfig::builtIn());
        QCOMPARE(QString::fromStdString(config["inbounds"].dump()),
            QStringLiteral(R"([{"tag":"a","sniffing":{"enabled":true,"destOverride":["http","tls"]}},)"
                           R"({"tag":"b","sniffing":{"enabled":true,"destOverride":["http","tls"]}}])"));
    }
};

// The guiless main creates a QCoreApplication, so the test runs without a display. The moc include
// below is needed because the Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(SplitRoutingTest)
#include "tst_split_routing.moc"
