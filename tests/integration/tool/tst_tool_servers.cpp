/*
 * Runs the command-line tool's `link` and `ping` commands through `runTool` and checks what a
 * caller sees: exit code, standard output and standard error. Each test takes its cases from the
 * `_data` method of the same name. A link that cannot be used gives exit code 2 and a message on
 * standard error, while a server that cannot be reached is an ordinary result with exit code 0.
 */
#include "../probes/probe_listeners.h"
#include "tool_run.h"

#include <QHostAddress>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTest>

#include <nlohmann/json.hpp>

using corvane::test::runTool;
using corvane::test::ToolRun;

class TestToolServers : public QObject {
    Q_OBJECT

private slots:
    void linkPrintsTheServer_data();
    void linkPrintsTheServer();
    void badLink_data();
    void badLink();
    void ping_data();
    void ping();
};

void TestToolServers::linkPrintsTheServer_data()
{
    QTest::addColumn<QString>("link");
    QTest::addColumn<QString>("expected");

    QTest::addRow("chained REALITY server with a camouflage name")
        << "  vless://id@127.0.0.1:8443?security=reality&sni=camouflage.test#%D0%9C%D0%BE%D1%81%D0%BA%D0%B2%D0%B0 › "
           "Рига [2]"
        << R"({"protocol":"reality","name":"Москва","exitPlace":"Рига","host":"127.0.0.1","port":8443,
              "displayName":"Москва → Латвия","flag":"🇱🇻","variantLabel":"Reality","placeKey":"Рига|127.0.0.1",
              "realitySni":"camouflage.test"})";
    // With no port in the link 443 is expected, and with no label the host stands in as the name,
    // without its brackets. The missing exit place and camouflage name are printed as null, not
    // left out.
    QTest::addRow("hy2 on IPv6 loopback without a label")
        << "hy2://pw@[::1]"
        << R"({"protocol":"hysteria2","name":"::1","exitPlace":null,"host":"::1","port":443,
              "displayName":"::1","flag":"🌐","variantLabel":"Hysteria2","placeKey":"::1|::1","realitySni":null})";
}

void TestToolServers::linkPrintsTheServer()
{
    QFETCH(QString, link);
    QFETCH(QString, expected);
    const ToolRun run = runTool({ "link", link });
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.err, QString());
    // Ordered comparison: the keys must come in the documented order.
    const auto printed = nlohmann::ordered_json::parse(run.out.toStdString());
    // Both sides are parsed and dumped again, so the line breaks and indentation in the expected
    // text do not matter, while `ordered_json` keeps the keys in the order they were read.
    QCOMPARE(QString::fromStdString(printed.dump()),
        QString::fromStdString(nlohmann::ordered_json::parse(expected.toStdString()).dump()));
}

void TestToolServers::badLink_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("link");
    QTest::addRow("link: another scheme") << "link"
                                          << "trojan://pw@127.0.0.1:443#Рига";
    QTest::addRow("link: no host") << "link"
                                   << "vless://id@:443";
    QTest::addRow("ping: not a link") << "ping"
                                      << "hello";
}

void TestToolServers::badLink()
{
    QFETCH(QString, command);
    QFETCH(QString, link);
    const ToolRun run = runTool({ command, link });
    QCOMPARE(run.exitCode, 2);
    QCOMPARE(run.out, QString());
    // Together with the check below, this means exactly one complete line on standard error.
    QCOMPARE(run.err.count('\n'), 1);
    QVERIFY(run.err.endsWith('\n'));
}

void TestToolServers::ping_data()
{
    QTest::addColumn<QString>("scheme");
    QTest::addColumn<QString>("query");
    QTest::addColumn<bool>("listening");
    QTest::addColumn<QString>("delay");
    QTest::addColumn<QString>("realCheck");

    // The `delay` and `realCheck` columns are pasted into a regular expression, so literal
    // parentheses in them must be escaped. The measured time varies and is matched only as digits.
    const QString ms = QStringLiteral("\\d+ ms");
    const QString notReality = QStringLiteral("— \\(not a REALITY link with a camouflage name\\)");
    QTest::addRow("accepting port, no camouflage name") << "vless"
                                                        << "type=tcp" << true << ms << notReality;
    // A dash for the delay does not skip the real check: the link has a camouflage name, so the
    // check is made and reports `failed`.
    QTest::addRow("refused port, camouflage name") << "vless"
                                                   << "security=reality&sni=camouflage.test" << false << "—"
                                                   << "failed";
    // A camouflage name alone is not enough for a real check, since this link is not a REALITY
    // one.
    QTest::addRow("hysteria2 refused: the host is up") << "hy2"
                                                       << "sni=camouflage.test" << false << ms << notReality;
}

void TestToolServers::ping()
{
    QFETCH(QString, scheme);
    QFETCH(QString, query);
    QFETCH(bool, listening);
    QFETCH(QString, delay);
    QFETCH(QString, realCheck);
    // The kernel completes the connects on its own; nobody needs to accept.
    QTcpServer listener;
    QVERIFY(listener.listen(QHostAddress::LocalHost));
    // `listener` still holds its own port at this point, so the refused port is a different one.
    const quint16 port = listening ? listener.serverPort() : corvane::test::refusedPort();

    const ToolRun run
        = runTool({ "ping", QStringLiteral("%1://id@127.0.0.1:%2?%3#Рига").arg(scheme).arg(port).arg(query) });
    QCOMPARE(run.exitCode, 0);
    // `\A` and `\z` tie the pattern to the whole output, so an additional line or a missing final
    // newline fails the test. For the refused vless row it becomes `delay: —`, a newline, `real
    // check: failed` and a newline.
    const QRegularExpression expected(QStringLiteral("\\Adelay: %1\\nreal check: %2\\n\\z").arg(delay, realCheck));
    QVERIFY2(expected.match(run.out).hasMatch(), qPrintable(run.out));
}

QTEST_GUILESS_MAIN(TestToolServers)
#include "tst_tool_servers.moc"
