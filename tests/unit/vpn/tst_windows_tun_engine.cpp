/*
 * Runs the tunnel engine through connect, disconnect, its adapter watch and its launch cleanup,
 * with Windows replaced by fakes. FakeAdapterService and FakeRegistry answer the programs the
 * engine runs, and a test sets their fields to choose how Windows behaves. The outcome is read
 * from the engine status, the registry values, the recorded command lines and the files in a
 * shared folder, where `run` and `stop` show whether the adapter is wanted. Waits count on the
 * rig's clock, so a test has to let that clock run before it looks.
 */
#include "common/failure.h"
#include "engine_rig.h"
#include "fake_registry.h"
#include "sync_await.h"
#include "vpn/windows_tun_engine.h"

#include <QtTest>

using namespace corvane;
using namespace corvane::test;

namespace {

const QString serverLink = QStringLiteral("vless://id@127.0.0.9:443?type=tcp#server");
const QString tunNotUp = QStringLiteral(
    "Не удалось поднять сетевой адаптер — работает режим системного прокси. Попробуйте перезапустить компьютер.");

// The scheduled task and the adapter process as schtasks and tasklist show
// them. Once started, the adapter runs from the next poll on.
struct FakeAdapterService {
    // The handlers keep `this` and read the fields at each call, so a test may change a field in
    // mid-connection, and this object must not move or go away while the runner can still call.
    void serve(FakeProcessRunner &runner)
    {
        runner.onProgram("schtasks", [this](const FakeProcessCall &call) {
            FakeRunAnswer answer;
            // One exit code serves both /query and /run: without the task, looking for it and
            // starting it both fail with 1.
            answer.exitCode = installed ? 0 : 1;
            if (call.arguments.value(0) == "/run") {
                answer.delay = startTime;
                if (installed && startsAdapter)
                    running = true;
            }
            return answer;
        });
        runner.onProgram("tasklist", [this](const FakeProcessCall &call) {
            FakeRunAnswer answer;
            const bool adapter = call.arguments.value(1) == "imagename eq sing-box.exe";
            // `listing` comes last in the condition, so it is asked only for a running adapter. A
            // scripted answer is therefore not used up by listings of other programs.
            answer.standardOutput = adapter && running && (!listing || listing())
                ? "sing-box.exe                  5150 Services                   0     30,000 K\r\n"
                : "INFO: No tasks are running which match the specified criteria.\r\n";
            return answer;
        });
    }
    bool installed = true;
    // When false, /run still succeeds but the adapter never shows in tasklist, so only the polls
    // can tell that the start failed.
    bool startsAdapter = true;
    bool running = false;
    Millis startTime { 0 };
    // When set, decides each adapter listing while it runs.
    std::function<bool()> listing;
};

struct Fixture {
    Fixture()
        : engine(rig.context(), rig.parts(&network), QDir(rig.paths.executableDir).filePath("sing-box"))
        , log(engine)
    {
        rig.placeCore(QStringLiteral("xray.exe"));
        // QFile makes no folders, so the folder has to come first. Opening for writing is enough
        // to leave an empty adapter file there.
        QDir(rig.paths.executableDir).mkpath("sing-box");
        QFile adapter(QDir(rig.paths.executableDir).filePath("sing-box/sing-box.exe"));
        adapter.open(QIODevice::WriteOnly);
        registry.serve(rig.runner);
        service.serve(rig.runner);
    }

    void connect() { syncAwait(rig.clock, engine.connect(serverLink, false, { "Telegram.exe", "game.exe" }), 60s); }
    QString shared(const QString &name) const { return QDir(rig.paths.programData).filePath("Corvane/user/" + name); }
    QByteArray read(const QString &name) const
    {
        QFile file(shared(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<none>");
    }
    QString proxyServer() const { return registry.values.value("ProxyServer").second; }
    QString proxyEnable() const { return registry.values.value("ProxyEnable").second; }

    EngineRig rig;
    FakeRegistry registry;
    FakeAdapterService service;
    // Has to stand before `engine`, whose construction hands out this pointer's address. Declared
    // after it, the nullptr here would overwrite whatever had been stored by then.
    FakeEngineNetwork *network = nullptr;
    WindowsTunEngine engine;
    StatusLog log;
};

} // namespace

class TestWindowsTunEngine : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void missingTaskFallsBackToTheSystemProxy()
    {
        Fixture f;
        f.service.installed = false;
        f.connect();
        QCOMPARE(f.engine.status(), VpnStatus::connected);
        QVERIFY(!f.engine.tunActive());
        const QString notice = QStringLiteral(
            "Полный туннель не установлен — работает режим системного прокси, и программы вроде Telegram Desktop "
            "идут мимо VPN, а выбор программ не действует. Скачайте установщик с corvane.app и установите "
            "приложение заново.");
        // A connection that works can still carry an error text: the status is connected, while
        // lastError and modeNotice both explain the weaker mode.
        QCOMPARE(f.engine.lastError().value_or(QString()), notice);
        QCOMPARE(f.engine.modeNotice().value_or(QString()), notice);
        QCOMPARE(f.proxyServer(), "127.0.0.1:10809");
        QCOMPARE(f.proxyEnable(), "1");
        QVERIFY(f.rig.runner.commandLines().contains("schtasks /query /tn Corvane TUN"));
    }

    void adapterUpTakesTheTrafficAndClearsAStaleProxy()
    {
        Fixture f;
        // Left on by an earlier run that died.
        f.registry.values["ProxyEnable"] = { "REG_DWORD", "1" };
        f.registry.values["ProxyServer"] = { "REG_SZ", "127.0.0.1:10809" };
        QDir().mkpath(QFileInfo(f.shared("stop")).path());
        QFile stop(f.shared("stop"));
        stop.open(QIODevice::WriteOnly);
        stop.close();

        f.connect();
        QVERIFY(f.engine.tunActive());
        QVERIFY(!f.engine.lastError());
        QCOMPARE(f.read("apps.json"), QByteArray("[\"Telegram.exe\",\"game.exe\"]"));
        QCOMPARE(f.read("servers.json"), QByteArray("[\"127.0.0.9\"]"));
        QCOMPARE(f.read("run"), QByteArray("1"));
        QVERIFY(!QFile::exists(f.shared("stop")));
        // The adapter is polled for, but its task must be started just once.
        QCOMPARE(f.rig.runner.commandLines().filter("schtasks /run").size(), 1);
        QVERIFY(f.rig.runner.commandLines().contains("schtasks /run /tn Corvane TUN"));
        QVERIFY(f.rig.runner.commandLines().contains("tasklist /fi imagename eq sing-box.exe /nh"));
        // The core was proved through its proxy, the adapter without one.
        QCOMPARE(f.network->probes, QStringList({ "127.0.0.1:10809", "direct" }));
        QCOMPARE(f.proxyEnable(), "0");

        syncAwait(f.rig.clock, f.engine.disconnect());
        QCOMPARE(f.read("stop"), QByteArray("1"));
        QVERIFY(!QFile::exists(f.shared("run")));
        QVERIFY(!f.engine.tunActive());
    }

    void adapterThatNeverComesUpFallsBackAfter15Seconds()
    {
        Fixture f;
        f.service.startsAdapter = false;
        const qint64 started = f.rig.clock.now();
        f.connect();
        QCOMPARE(f.engine.status(), VpnStatus::connected);
        QVERIFY(!f.engine.tunActive());
        QCOMPARE(f.engine.lastError().value_or(QString()), tunNotUp);
        // The clock counts in milliseconds. This is a lower bound only: falling back sooner would
        // give up on an adapter that is slow to start.
        QVERIFY(f.rig.clock.now() - started >= 15000);
        // Falling back also withdraws the request to the adapter, leaving the same files as a
        // disconnect does.
        QCOMPARE(f.read("stop"), QByteArray("1"));
        QVERIFY(!QFile::exists(f.shared("run")));
        QCOMPARE(f.proxyServer(), "127.0.0.1:10809");
        QCOMPARE(f.proxyEnable(), "1");
    }

    void disconnectWaitsForTheEarlyLaunch()
    {
        Fixture f;
        // The launch takes 1 s and the core probe 3 s. A disconnect asked for at 0.5 s must still
        // be pending at 0.9 s, because the schtasks answer is not due yet.
        f.service.startTime = 1s;
        f.network->probeTime = 3s; // the core probe outlasts the launch
        bool disconnected = false;
        // The inner coroutine gets its references as parameters, not captures: the closure is a
        // temporary and is gone once the coroutine first suspends, while parameters live on in the
        // coroutine's frame.
        f.rig.clock.schedule(500ms, 0ms, [&f, &disconnected] {
            [](Fixture &fixture, bool &done) -> QCoro::Task<> {
                co_await fixture.engine.disconnect();
                done = true;
            }(f, disconnected);
        });
        f.rig.clock.schedule(900ms, 0ms, [&f, &disconnected] {
            // Still waiting for schtasks.
            QVERIFY(!disconnected);
            QVERIFY(QFile::exists(f.shared("run")));
        });
        try {
            syncAwait(f.rig.clock, f.engine.connect(serverLink, false, {}), 60s);
            QFAIL("connect went on after the disconnect");
        } catch (const Failure &) {
        }
        // The connect may fail before the disconnect has finished, so the rest of the scheduled
        // work is run out before the flag is checked.
        f.rig.clock.runUntilIdle();
        QVERIFY(disconnected);
        QCOMPARE(f.rig.runner.commandLines().filter("schtasks /run").size(), 1);
        QCOMPARE(f.read("stop"), QByteArray("1"));
        QVERIFY(!QFile::exists(f.shared("run")));
    }

    void abandonedConnectGivesUpAtItsNextWait_data()
    {
        QTest::addColumn<bool>("oldAdapterStays");
        QTest::addColumn<int>("askedAtMs");
        // The longest time allowed between the request and the end of the disconnect. In the first
        // row a request at 1000 ms must be done by 1250 ms, in the second one at 3000 ms by 3150
        // ms.
        QTest::addColumn<int>("pauseMs");
        QTest::addColumn<int>("taskStarts");
        QTest::addRow("while an old adapter is let go: the task is never started") << true << 1000 << 250 << 0;
        QTest::addRow("during the adapter polls: no fallback to the system proxy") << false << 3000 << 150 << 1;
    }
    void abandonedConnectGivesUpAtItsNextWait()
    {
        QFETCH(bool, oldAdapterStays);
        QFETCH(int, askedAtMs);
        QFETCH(int, pauseMs);
        QFETCH(int, taskStarts);
        Fixture f;
        // Either the old adapter never goes away, or the new one never
        // comes up: both would hold the switch-on for seconds.
        f.service.running = oldAdapterStays;
        f.service.startsAdapter = false;
        // The shared folder of an earlier connection.
        QDir().mkpath(QFileInfo(f.shared("run")).path());
        // Stays -1 if the disconnect never ends, which the check below treats as a failure instead
        // of a very quick finish.
        qint64 doneAt = -1;
        f.rig.clock.schedule(Millis(askedAtMs), 0ms, [&f, &doneAt] {
            // The request to give up comes first and is not awaited. The disconnect after it is,
            // so the time noted includes the clean-up.
            f.engine.abandonConnect();
            [](Fixture &fixture, qint64 &done) -> QCoro::Task<> {
                co_await fixture.engine.disconnect();
                done = fixture.rig.clock.now();
            }(f, doneAt);
        });
        const qint64 started = f.rig.clock.now();
        QVERIFY(!f.rig.failureOf(f.engine.connect(serverLink, false, {})).isEmpty());
        f.rig.clock.runUntilIdle();
        // Given up after the wait under way, not after the seconds to come.
        QVERIFY2(doneAt >= 0 && doneAt - started - askedAtMs <= pauseMs,
            qPrintable(QString::number(doneAt - started - askedAtMs)));
        QCOMPARE(f.rig.runner.commandLines().filter("schtasks /run").size(), taskStarts);
        // Matches the command that would turn the system proxy on, so an empty result shows that
        // an abandoned connect did not take the fallback path.
        QCOMPARE(f.rig.runner.commandLines().filter("ProxyEnable /t REG_DWORD /d 1"), QStringList());
        QVERIFY(!f.engine.tunActive());
        QVERIFY(!QFile::exists(f.shared("run")));
        QCOMPARE(f.read("stop"), QByteArray("1"));
        QCOMPARE(f.engine.status(), VpnStatus::disconnected);
    }

    void watchEndsTheConnectionAfterTwoMissedTicks_data()
    {
        QTest::addColumn<QList<bool>>("ticks");
        QTest::addColumn<bool>("ended");
        // This row has two misses as well, but a sighting between them must start the count again.
        QTest::addRow("one miss, then seen again: nothing") << QList<bool> { false, true, false, true } << false;
        QTest::addRow("two misses in a row: ended") << QList<bool> { true, false, false } << true;
    }
    void watchEndsTheConnectionAfterTwoMissedTicks()
    {
        QFETCH(QList<bool>, ticks);
        QFETCH(bool, ended);
        Fixture f;
        f.connect();
        QVERIFY(f.engine.tunActive());
        auto script = std::make_shared<QList<bool>>(ticks);
        // Set only after the connect, so that its own polls use up no entries. Once the script is
        // empty the adapter counts as seen, and further ticks change nothing.
        f.service.listing = [script] { return script->isEmpty() ? true : script->takeFirst(); };
        // One tick every 5 s, so four entries need 20 s and three need 15 s.
        f.rig.clock.advance(5s * ticks.size());
        f.rig.clock.runUntilIdle();
        if (!ended) {
            QCOMPARE(f.engine.status(), VpnStatus::connected);
            QVERIFY(f.engine.tunActive());
            return;
        }
        QCOMPARE(f.engine.status(), VpnStatus::error);
        // The first two entries were logged while connecting. Ending the connection must add
        // "disconnected" and then "error", in that order.
        QCOMPARE(f.log.names.mid(2), QStringList({ "disconnected", "error" }));
        QCOMPARE(f.engine.lastError().value_or(QString()),
            QStringLiteral("Сетевой адаптер VPN остановился — трафик мог пойти мимо VPN. Подключитесь ещё раз."));
        QCOMPARE(f.read("stop"), QByteArray("1"));
    }

    void launchCleanupReplacesALeftoverRun()
    {
        Fixture f;
        QDir().mkpath(QFileInfo(f.shared("run")).path());
        QFile run(f.shared("run"));
        run.open(QIODevice::WriteOnly);
        run.write("1");
        // Closed before the cleanup runs: the text may still be buffered until then, and Windows
        // can refuse to delete a file that is held open.
        run.close();
        syncAwait(f.rig.clock, f.engine.cleanupAtLaunch());
        QVERIFY(!QFile::exists(f.shared("run")));
        QCOMPARE(f.read("stop"), QByteArray("1"));
    }
};

QTEST_GUILESS_MAIN(TestWindowsTunEngine)
#include "tst_windows_tun_engine.moc"
