// The setup program of the offered build as each --setup-download mode serves it.

#include "demo_service_runner.h"

#include <QtTest>

using namespace corvane::test;

namespace {

// The demo's setup program: 40 pieces of 64 KiB.
constexpr qint64 kWholeSize = 40 * 64 * 1024;
// The whole download takes a few seconds on purpose, so a person sees the bar move.
constexpr int kDownloadLimitMs = 20000;

} // namespace

// Starts a service process for each data row, downloads the setup program and compares status,
// body size and network error with the row. The error has its own column because the status cannot
// tell a broken download from a whole one: "cut-short" answers 200 too. A separate test checks
// that an unknown mode makes the start fail.
class DemoSetupDownloadTest : public QObject {
    Q_OBJECT

private slots:
    void servesTheSetupProgramAsAsked_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<int>("status");
        QTest::addColumn<qint64>("size");
        QTest::addColumn<bool>("failed");
        QTest::addRow("whole") << "whole" << 200 << kWholeSize << false;
        QTest::addRow("no length: ends when the connection closes") << "no-length" << 200 << kWholeSize << false;
        // Half of 40 * 64 * 1024 = 2621440 is 1310720 bytes; they must reach the client even
        // though the transfer ends in an error.
        QTest::addRow("cut short: half, then the connection closes") << "cut-short" << 200 << kWholeSize / 2 << true;
        // The cast is needed: a value must have exactly its column's type, and a plain 9 is an
        // int.
        QTest::addRow("404") << "404" << 404 << qint64(9) << true;
    }
    void servesTheSetupProgramAsAsked()
    {
        QFETCH(QString, mode);
        QFETCH(int, status);
        QFETCH(qint64, size);
        QFETCH(bool, failed);
        QVERIFY2(QFile::exists(demoServicePath()), "build the corvane-demo-service target first");
        DemoServiceRunner service;
        QVERIFY2(service.start({ QStringLiteral("--seed"), demoSeedPath(), QStringLiteral("--setup-download"), mode }),
            qPrintable(service.errorText()));
        DemoClient client(service.port());
        const DemoAnswer answer = client.get(
            QStringLiteral("corvane.test"), QStringLiteral("/download/Corvane-setup.exe"), {}, kDownloadLimitMs);
        // Checked first, so a download that exceeds the limit is reported as that and not as a
        // wrong size.
        QVERIFY(!answer.timedOut);
        QCOMPARE(answer.status, status);
        QCOMPARE(answer.body.size(), size);
        QCOMPARE(answer.error != QNetworkReply::NoError, failed);
    }

    void refusesAnUnknownMode()
    {
        DemoServiceRunner service;
        QVERIFY(!service.start(
            { QStringLiteral("--seed"), demoSeedPath(), QStringLiteral("--setup-download"), QStringLiteral("slow") }));
        QVERIFY(service.waitForExit());
        QVERIFY(service.errorText().contains(QStringLiteral("--setup-download")));
    }
};

QTEST_GUILESS_MAIN(DemoSetupDownloadTest)
#include "tst_demo_setup_download.moc"
