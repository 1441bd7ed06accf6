/*
 * Runs bodies under runGuarded with a scripted HTTP client and a temporary directory for reports
 * that could not be sent. A failing body's exception is scrubbed, posted to the address and still
 * rethrown to the caller; if the post fails, the report waits on disk for a later run. The last
 * test leaves runGuarded aside and logs from real threads while events are being built.
 */
#include "common/failure.h"
#include "fake_clock.h"
#include "fake_http_client.h"
#include "monitoring/crash_reporter.h"
#include "sync_await.h"

#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <thread>
#include <vector>

using namespace corvane;
using corvane::test::syncAwait;

namespace {

const QString kAddress = QStringLiteral("https://crash.corvane.test/report");

QCoro::Task<> failingBody()
{
    // The message carries an IP address and an e-mail, so the tests can see both replaced in the
    // report.
    throw Failure(QStringLiteral("нет связи с 10.0.0.7 для ann@mail.test"));
    // Never reached, but it makes this function a coroutine: the exception is stored in the task
    // and surfaces where the task is awaited.
    co_return;
}

// Stands in as the log handler during the thread test, which writes 4 x 2000 = 8000 warnings.
void silently(QtMsgType, const QMessageLogContext &, const QString &) { }

// The flag comes as a parameter because parameters are copied into the coroutine frame, while a
// lambda coroutine's captures stay in the closure and die with it.
QCoro::Task<> quietBody(bool *ran)
{
    *ran = true;
    co_return;
}

} // namespace

class CrashReporterTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void emptyAddressMeansNoClientAtAll()
    {
        FakeClock clock;
        bool created = false;
        bool ran = false;
        syncAwait(clock,
            runGuarded([&ran] { return quietBody(&ran); }, QString(),
                [&](const QUrl &) {
                    created = true;
                    return std::unique_ptr<CrashReporter>();
                }));
        QVERIFY(ran);
        QVERIFY(!created);
        // A failure takes the default road: straight to the caller.
        QVERIFY_THROWS_EXCEPTION(Failure, syncAwait(clock, runGuarded(failingBody, QString(), nullptr)));
    }

    void failureIsScrubbedSentAndPassedOn()
    {
        FakeClock clock;
        FakeHttpClient http(clock);
        QTemporaryDir pending;
        http.answer("POST", kAddress, 200, "{}");
        auto create = [&](const QUrl &address) {
            return std::make_unique<CrashReporter>(address, http, pending.path(), "1.4.2+42");
        };
        QVERIFY_THROWS_EXCEPTION(Failure, syncAwait(clock, runGuarded(failingBody, kAddress, create)));
        QCOMPARE(http.requests.size(), 1);
        const auto event = nlohmann::json::parse(http.requests[0].body.toStdString());
        QCOMPARE(QString::fromStdString(event["exception"][0]["value"].get<std::string>()),
            QStringLiteral("нет связи с [ip] для [email]"));
        QCOMPARE(QString::fromStdString(event["release"].get<std::string>()), QStringLiteral("1.4.2+42"));
        // A delivered report leaves no file behind; otherwise the next start would send it again.
        QVERIFY(QDir(pending.path()).isEmpty());
    }

    void unsentReportIsKeptAndSentOnTheNextStart()
    {
        FakeClock clock;
        FakeHttpClient http(clock);
        QTemporaryDir pending;
        http.fail("POST", kAddress, HttpError::Kind::connection);
        auto create = [&](const QUrl &address) {
            return std::make_unique<CrashReporter>(address, http, pending.path(), "1.4.2+42");
        };
        QVERIFY_THROWS_EXCEPTION(Failure, syncAwait(clock, runGuarded(failingBody, kAddress, create)));
        const auto kept = QDir(pending.path()).entryList({ "*.json" }, QDir::Files);
        // The failed post must leave exactly one file, and the caller still gets the Failure, not
        // the HTTP error.
        QCOMPARE(kept.size(), 1);
        QFile file(QDir(pending.path()).filePath(kept[0]));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(!file.readAll().contains("10.0.0.7")); // scrubbed before it touches the disk

        // Replaces the scripted connection error for the same method and address, so the second
        // run can deliver the kept report.
        http.answer("POST", kAddress, 200, "{}");
        bool ran = false;
        syncAwait(clock, runGuarded([&ran] { return quietBody(&ran); }, kAddress, create));
        // Lets sending that outlasts the short body finish before the requests and the directory
        // are checked.
        clock.runUntilIdle();
        QVERIFY(ran);
        // One failed post plus one resend makes two; the quiet body adds no report of its own.
        QCOMPARE(http.requests.size(), 2);
        QVERIFY(QDir(pending.path()).entryList({ "*.json" }, QDir::Files).isEmpty());
    }

    // The font worker and Qt's render and network threads log too, each
    // line a breadcrumb, while the UI thread may be building an event.
    void breadcrumbsComeFromAnyThread()
    {
        FakeClock clock;
        FakeHttpClient http(clock);
        QTemporaryDir pending;
        // Keeps the handler that was active before, to be put back once the reporter's scope has
        // ended.
        const QtMessageHandler before = qInstallMessageHandler(&silently);
        {
            CrashReporter reporter(QUrl(kAddress), http, pending.path(), "1.4.2+42");
            reporter.install();
            std::vector<std::thread> loggers;
            for (int thread = 0; thread < 4; ++thread) {
                loggers.emplace_back([thread] {
                    for (int line = 0; line < 2000; ++line)
                        qWarning("thread %d line %d", thread, line);
                });
            }
            // Reads while the loggers are still writing, so the list's size is checked in the
            // middle of changes, when it may be anywhere from 0 to 30.
            for (int read = 0; read < 200; ++read)
                QVERIFY(reporter.eventFor(nullptr)["breadcrumbs"].size() <= 30);
            for (auto &logger : loggers)
                logger.join();

            const auto crumbs = reporter.eventFor(nullptr)["breadcrumbs"];
            // With the threads joined the count is exact: 8000 lines went in and the newest 30
            // places must be full.
            QCOMPARE(crumbs.size(), size_t(30));
            // Matches a whole line from start to end, so a message mixed from two threads or cut
            // short fails.
            static const QRegularExpression line(QStringLiteral("^thread [0-3] line [0-9]+$"));
            for (const auto &crumb : crumbs)
                QVERIFY(line.match(QString::fromStdString(crumb["message"].get<std::string>())).hasMatch());
        }
        qInstallMessageHandler(before);
    }
};

QTEST_GUILESS_MAIN(CrashReporterTest)
#include "tst_crash_reporter.moc"
