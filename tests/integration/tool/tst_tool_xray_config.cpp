/*
 * Runs the xray-config subcommand with different command lines and checks its exit code, standard
 * output and standard error. Each `_data` slot fills a table, and the slot of the same name runs
 * once per row. Accepted links must print the JSON of a fixture kept with the unit tests; refused
 * input must print only a message.
 */
#include "../../unit/xray/xray_fixture.h"
#include "tool_run.h"

#include <QTest>

using corvane::test::xrayFixture;

namespace {

// `path=%2Fws` is the percent-encoded form of `/ws`. The refusal rows for a bad route and for two
// links use it too, so the link itself is not what fails there.
const QString wsLink = QStringLiteral("vless://b831381d-6324-4d53-ad4f-8cda48b30811@vpn.example.test:443?type=ws"
                                      "&path=%2Fws&host=ws.example.test&security=tls&fp=chrome");

// The xray-config subcommand with `arguments`.
corvane::test::ToolRun runTool(const QStringList &arguments)
{
    // The full qualification matters: a bare `runTool` would find this wrapper first and recurse.
    return corvane::test::runTool(QStringList { QStringLiteral("xray-config") } + arguments);
}

} // namespace

class ToolXrayConfigTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void printsTheFileContent_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("fixture");
        QTest::addRow("smart by default") << QStringList { wsLink } << "client-smart";
        QTest::addRow("--route custom") << QStringList { "--route", "custom", wsLink } << "client-tunnel-all";
        // The link may stand before its options, and `off` must give the same document as
        // `custom`.
        QTest::addRow("--route off after the link") << QStringList { wsLink, "--route", "off" } << "client-tunnel-all";
    }

    void printsTheFileContent()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, fixture);
        const auto run = runTool(arguments);
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.err, QString());
        // The comparison is exact, so key order, spacing and the single closing newline all count.
        QCOMPARE(run.out, QString::fromStdString(xrayFixture(fixture).dump()) + '\n');
    }

    void prettyIsTheSameDocumentIndented()
    {
        const auto run = runTool({ wsLink, "--pretty", "--route", "off" });
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.out, QString::fromStdString(xrayFixture("client-tunnel-all").dump(2)) + '\n');
    }

    void refusesWithTheUsersSentence_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("message");
        // In these rows 2 means the link was refused, 64 that the command line was wrong.
        QTest::addRow("unsupported link") << QStringList { "trojan://secret@vpn.example.test:443" } << 2
                                          << "Этот протокол появится в следующем обновлении — выберите другой сервер";
        // Port 70000 is above 65535, the highest a port can be.
        QTest::addRow("malformed vless link")
            << QStringList { "vless://id@vpn.example.test:70000" } << 2 << "url is invalid";
        QTest::addRow("no link") << QStringList { "--pretty" } << 64 << "xray-config: a share link is required";
        QTest::addRow("unknown route") << QStringList { wsLink, "--route", "sideways" } << 64
                                       << "xray-config: --route takes smart, custom or off";
        QTest::addRow("two links") << QStringList { wsLink, wsLink } << 64 << "xray-config: unexpected argument";
    }

    void refusesWithTheUsersSentence()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QFETCH(QString, message);
        const auto run = runTool(arguments);
        QCOMPARE(run.exitCode, exitCode);
        QCOMPARE(run.out, QString());
        // Only the start is compared, so text after the message, such as a newline, is allowed.
        QVERIFY2(run.err.startsWith(message), qPrintable(run.err));
    }
};

QTEST_GUILESS_MAIN(ToolXrayConfigTest)
#include "tst_tool_xray_config.moc"
