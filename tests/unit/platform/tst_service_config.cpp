/*
 * Checks how a JSON override is laid over the built-in ServiceConfig: a good document replaces
 * only the parts it names, and a bad one is refused as a whole with a reason in the error text.
 * Most of it calls applyOverride on a fresh built-in config. The last case goes through
 * fromEnvironment, which reads the file named by CORVANE_DEV_SERVICE and falls back to no host
 * overrides when that file is refused. Host endpoints must be literal loopback addresses with a
 * port.
 */
#include "platform/service_config.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace corvane;

namespace {

// A fragment without outer braces, so callers can add other keys beside it. The mixed-case key and
// the bracketed IPv6 address are there to be normalised.
const QByteArray goodHosts
    = "\"hosts\": {\"API.Corvane.test\": \"127.0.0.1:18080\", \"corvane.test\": \"[::1]:18081\"}";

// The output is always well-formed, so a refusal of it comes from the content and not from the
// syntax.
QByteArray json(std::initializer_list<QPair<QString, QJsonValue>> members)
{
    return QJsonDocument(QJsonObject(members)).toJson();
}

// Takes a QJsonValue rather than a string so that a row can pass an endpoint of the wrong type,
// such as the number 18080.
QByteArray withHost(const QJsonValue &endpoint)
{
    return json({ { "hosts", QJsonObject { { "api.corvane.test", endpoint } } } });
}

// A probe row with the given fields; a null host leaves that field out.
QByteArray withProbe(const QString &address, const QJsonValue &port, const QString &path, const QJsonValue &host)
{
    QJsonObject row { { "address", address }, { "port", port }, { "path", path } };
    if (!host.isNull())
        row.insert("host", host);
    return json({ { "probes", QJsonArray { row } } });
}

} // namespace

class ServiceConfigTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void fullOverrideReplacesDomainsProbesAndCrashAddress()
    {
        auto config = ServiceConfig::builtIn();
        const QByteArray json = "{\"domains\": [\"Corvane.test\", \"mirror-one.test\", \"mirror-two.test\"], "
            + goodHosts
            + ", \"probes\": [{\"address\": \"127.0.0.2\", \"port\": 18082, \"path\": \"/generate_204\", "
              "\"host\": \"probe.test\"}], \"crash_report_url\": \"http://api.corvane.test/crash\"}";
        QString error;
        QVERIFY2(config.applyOverride(json, &error), qPrintable(error));
        // Names are lowercased and their order is kept: "Corvane.test" comes back first as
        // "corvane.test".
        QCOMPARE(config.domains, (QStringList { "corvane.test", "mirror-one.test", "mirror-two.test" }));
        // The document spells this host "API.Corvane.test" and the lookup "api.CORVANE.test", so
        // the match must ignore case.
        const auto api = config.overrideFor(QStringLiteral("api.CORVANE.test"));
        QVERIFY(api);
        QCOMPARE(api->address, QStringLiteral("127.0.0.1"));
        QCOMPARE(api->port, 18080);
        // The brackets only separate the address from the port: "[::1]:18081" is stored as "::1".
        QCOMPARE(config.overrideFor(QStringLiteral("corvane.test"))->address, QStringLiteral("::1"));
        QVERIFY(!config.overrideFor(QStringLiteral("other.test")));
        // The list is replaced, not extended: the three built-in targets give way to the single
        // one in the document.
        QCOMPARE(config.probeTargets.size(), 1);
        QCOMPARE(config.probeTargets.first().address, QStringLiteral("127.0.0.2"));
        QCOMPARE(config.probeTargets.first().port, 18082);
        QCOMPARE(config.probeTargets.first().hostName, QStringLiteral("probe.test"));
        // This URL names a host that the same document maps to loopback. The refusal table has the
        // opposite case, an outside host.
        QCOMPARE(config.crashReportUrl, QStringLiteral("http://api.corvane.test/crash"));
        // The document does not mention this setting, so even a full override leaves it at its
        // built-in value.
        QCOMPARE(config.camouflageHost, ServiceConfig::builtIn().camouflageHost);
    }

    void partialOverrideKeepsTheRest()
    {
        auto config = ServiceConfig::builtIn();
        QString error;
        QVERIFY2(config.applyOverride("{" + goodHosts + "}", &error), qPrintable(error));
        QCOMPARE(config.domains, ServiceConfig::builtIn().domains);
        QCOMPARE(config.probeTargets.size(), 3);
        QCOMPARE(config.hostOverrides.size(), 2);
    }

    // The second column is a piece of the expected message, enough to show that the row was
    // refused for its own reason and not for another mistake.
    void badOverrideIsRefusedAndChangesNothing_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("errorPart");
        QTest::addRow("private network address") << withHost("10.0.0.1:80") << "loopback";
        QTest::addRow("public address") << withHost("203.0.113.7:443") << "loopback";
        QTest::addRow("host name instead of an address") << withHost("localhost:80") << "loopback";
        QTest::addRow("shortened loopback spelling") << withHost("127.1:80") << "loopback";
        QTest::addRow("IPv6 other than ::1") << withHost("[::2]:80") << "loopback";
        // Without brackets the port cannot be told apart, since "::1:80" is itself a valid IPv6
        // address.
        QTest::addRow("IPv6 without brackets") << withHost("::1:80") << "loopback";
        // This row and the next sit just outside the valid port range of 1 to 65535.
        QTest::addRow("port 0") << withHost("127.0.0.1:0") << "loopback";
        QTest::addRow("port 65536") << withHost("127.0.0.1:65536") << "loopback";
        QTest::addRow("port not a number") << withHost("127.0.0.1:http") << "loopback";
        QTest::addRow("no port") << withHost("127.0.0.1") << "loopback";
        QTest::addRow("endpoint not a text") << withHost(18080) << "loopback";
        QTest::addRow("host key with a space")
            << json({ { "hosts", QJsonObject { { "api corvane.test", "127.0.0.1:1" } } } }) << "not a host name";
        QTest::addRow("probe to a public address")
            << withProbe("198.51.100.1", 80, "/generate_204", "p.test") << "probe address";
        QTest::addRow("probe port 70000") << withProbe("127.0.0.1", 70000, "/generate_204", "p.test") << "probe port";
        // Cutting 80.5 down to an integer would give the valid port 80, so the fraction has to be
        // noticed before any conversion.
        QTest::addRow("probe port with a fraction")
            << withProbe("127.0.0.1", 80.5, "/generate_204", "p.test") << "probe port";
        QTest::addRow("probe path without a slash")
            << withProbe("127.0.0.1", 80, "generate_204", "p.test") << "a probe needs";
        QTest::addRow("probe without host") << withProbe("127.0.0.1", 80, "/", QJsonValue()) << "a probe needs";
        QTest::addRow("no probe rows") << json({ { "probes", QJsonArray() } }) << "at least one";
        // The inner object is closed but the outer brace is missing.
        QTest::addRow("malformed JSON") << QByteArray("{\"hosts\": {\"api.corvane.test\": \"127.0.0.1:1\"}")
                                        << "not valid JSON";
        QTest::addRow("JSON array") << QByteArray("[]") << "JSON object";
        QTest::addRow("two domains") << json({ { "domains", QJsonArray { "a.test", "b.test" } } }) << "exactly three";
        QTest::addRow("four domains") << json({ { "domains", QJsonArray { "a.test", "b.test", "c.test", "d.test" } } })
                                      << "exactly three";
        // "a.test" and "A.test" count as the same name, so repeats have to be looked for after
        // case is levelled.
        QTest::addRow("repeated domain") << json({ { "domains", QJsonArray { "a.test", "A.test", "c.test" } } })
                                         << "repeated";
        QTest::addRow("domain not a text")
            << json({ { "domains", QJsonArray { "a.test", 2, "c.test" } } }) << "unusable";
        // An ignored typo would leave the built-in hosts in force while the developer believes
        // they are overridden.
        QTest::addRow("misspelt key") << json({ { "hots", QJsonObject { { "api.corvane.test", "127.0.0.1:1" } } } })
                                      << "unknown key \"hots\"";
        QTest::addRow("crash reports to an outside host")
            << json({ { "crash_report_url", "https://crash.example.test/r" } }) << "crash_report_url";
    }
    void badOverrideIsRefusedAndChangesNothing()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, errorPart);
        auto config = ServiceConfig::builtIn();
        QString error;
        QVERIFY(!config.applyOverride(json, &error));
        QVERIFY2(error.contains(errorPart), qPrintable(error));
        // The error alone is not enough: a refused document must leave no part of itself applied.
        QVERIFY(config.hostOverrides.isEmpty());
        QCOMPARE(config.probeTargets.size(), 3);
        QCOMPARE(config.domains, ServiceConfig::builtIn().domains);
    }

    void environmentNamesTheOverrideFile()
    {
        QTemporaryDir dir;
        const auto path = dir.filePath(QStringLiteral("service.json"));
        // Filled beforehand to prove that a successful call clears the text and does not just
        // leave it alone.
        QString error = QStringLiteral("stale");

        // The variable may already be set in the shell that runs the tests, so the plain case
        // clears it first.
        qunsetenv("CORVANE_DEV_SERVICE");
        QVERIFY(ServiceConfig::fromEnvironment(&error).hostOverrides.isEmpty());
        QVERIFY(error.isEmpty());

        qputenv("CORVANE_DEV_SERVICE", path.toLocal8Bit());
        const QRegularExpression refusal(QStringLiteral("^service override refused: "));
        // Has to be registered before the call that warns. It covers one message and fails the
        // test if none comes, so it also proves that the refusal is logged.
        QTest::ignoreMessage(QtWarningMsg, refusal);
        ServiceConfig::fromEnvironment(&error);
        QVERIFY2(error.contains(path), qPrintable(error)); // missing file: an error, never the real service silently

        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("{" + goodHosts + "}");
        file.close();
        // The same path is read afresh on this call, and the error from the missing file is
        // cleared.
        QCOMPARE(ServiceConfig::fromEnvironment(&error).hostOverrides.size(), 2);
        QVERIFY2(error.isEmpty(), qPrintable(error));

        // WriteOnly empties the file on opening, so the good document is fully replaced by the bad
        // one.
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(withHost("10.0.0.1:80"));
        file.close();
        QTest::ignoreMessage(QtWarningMsg, refusal);
        const auto refused = ServiceConfig::fromEnvironment(&error);
        QVERIFY(error.contains(QStringLiteral("loopback")));
        QVERIFY(refused.hostOverrides.isEmpty());
        // The variable belongs to the whole process and would reach any code that reads it later.
        qunsetenv("CORVANE_DEV_SERVICE");
    }
};

QTEST_GUILESS_MAIN(ServiceConfigTest)
#include "tst_service_config.moc"
