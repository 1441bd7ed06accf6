/*
 * Exercises LocalXrayEngine's connect, from the other-VPN check and core start through the port
 * wait and probe to routing, along with its failure and disconnect paths. RecordingCoreEngine
 * replaces the hooks of the system layer with counters and scripted answers, while the rig
 * supplies fake processes, network and clock. Events such as a core message or an early exit are
 * scheduled on the fake clock before connect() runs, which then advances time until it ends.
 * Status changes and the freeing of the core may still be queued at that point, so tests often
 * flush events before checking them.
 */
#include "common/failure.h"
#include "engine_rig.h"
#include "sync_await.h"

#include <QtTest>

using namespace corvane;
using namespace corvane::test;

namespace {

// The core layer alone: the layer above is replaced by a recorder, and the
// other-VPN hooks are scripted.
class RecordingCoreEngine final : public LocalXrayEngine {
public:
    using LocalXrayEngine::LocalXrayEngine;

    // Switches in the order asked for, noted before the work begins, so a switch-off that throws
    // is listed too.
    QStringList routing;
    int strayKills = 0;
    int prepared = 0;
    // The answer to every check, empty for no other VPN. tryStopOtherVpn() does not clear it, so a
    // VPN reported as stopped can still be found by the next check.
    std::optional<QString> otherVpn;
    bool otherVpnStops = false;
    int otherVpnChecks = 0;
    int stopAttempts = 0;
    // Fake time a switch takes. Above zero it leaves a gap in which a second switch could start.
    Millis routingTime { 0 };
    // Raised before the sleep and lowered after it, so two overlapping switches would push
    // maxSwitchesAtOnce to 2.
    int switchesRunning = 0;
    int maxSwitchesAtOnce = 0;
    // As on Windows when `reg` is blocked by policy: the switch-off fails
    // without ever yielding.
    bool switchOffFailsAtOnce = false;

protected:
    QCoro::Task<> setSystemProxy(bool on) override
    {
        routing << (on ? QStringLiteral("on") : QStringLiteral("off"));
        if (!on && switchOffFailsAtOnce)
            throw Failure(QStringLiteral("Не удалось запустить системную программу «reg»"));
        maxSwitchesAtOnce = std::max(maxSwitchesAtOnce, ++switchesRunning);
        co_await clock().sleep(routingTime);
        --switchesRunning;
    }
    void prepareSystemRoute() override { ++prepared; }
    QCoro::Task<std::optional<QString>> detectOtherVpn() override
    {
        ++otherVpnChecks;
        // A member named in co_return is moved out of; the fake answers every call.
        std::optional<QString> answer = otherVpn;
        co_return answer;
    }
    QCoro::Task<bool> tryStopOtherVpn() override
    {
        ++stopAttempts;
        co_return otherVpnStops;
    }
    QCoro::Task<> killStrayCore() override
    {
        ++strayKills;
        co_return;
    }
    QString coreExecutableName() const override { return QStringLiteral("xray"); }
};

// Members are built from the top down: the rig first because the engine refers to it, network
// before the engine's construction fills it in, the log last because it listens to the engine.
// They are destroyed in the reverse order.
struct Fixture {
    Fixture()
        : engine(rig.context(), rig.parts(&network))
        , log(engine)
    {
        // Placed after the engine is built, which works because the core is looked up at connect
        // and not in the constructor.
        rig.placeCore(QStringLiteral("xray"));
    }

    // Connects and answers "" on success or the failure's sentence.
    QString connect(QString link = QStringLiteral("vless://server"))
    {
        try {
            syncAwait(rig.clock, engine.connect(link, true, {}), 60s);
            return {};
        } catch (const Failure &failure) {
            return failure.sentence();
        } catch (const std::exception &failure) {
            return QString::fromUtf8(failure.what());
        }
    }
    // Null when no such child was started and also once the engine has freed it, which the tests
    // use as proof that the core is gone.
    FakeChildProcess *core(int index = 0) { return rig.runner.children.value(index).data(); }

    EngineRig rig;
    FakeEngineNetwork *network = nullptr;
    RecordingCoreEngine engine;
    StatusLog log;
};

// A child that hands on one read of output the way the real one does: a
// signal per line, emitted from the child object itself.
class FakeBurstingChild final : public ChildProcess {
public:
    qint64 pid() const override { return 4242; }
    bool isRunning() const override { return true; }
    // Does nothing, so the child goes away when its owner destroys it and not through an exit.
    void kill() override { }

    void print(const QStringList &lines)
    {
        // The loop reads this member again after each signal. If a slot destroyed the child during
        // the emission, that read would touch freed memory, so the engine has to put the deletion
        // off until print() returns.
        m_pending = lines;
        while (!m_pending.isEmpty())
            Q_EMIT standardOutputLine(m_pending.takeFirst());
    }

private:
    QStringList m_pending;
};

class FakeBurstingRunner final : public ProcessRunner {
public:
    QCoro::Task<ProcessResult> run(QString, QStringList, Millis) override { co_return ProcessResult {}; }
    std::unique_ptr<ChildProcess> start(
        const QString &, const QStringList &, const QString &, const QProcessEnvironment &, QString *) override
    {
        auto started = std::make_unique<FakeBurstingChild>();
        // The engine owns the child; the runner keeps a QPointer, which turns null by itself when
        // the child is destroyed.
        child = started.get();
        return started;
    }

    QPointer<FakeBurstingChild> child;
};

const QString didNotStart = QStringLiteral("VPN-ядро не запустилось");
// Stands between a failure's sentence and what the core printed last; it is absent when the core
// printed nothing.
const QString tail = QStringLiteral("\n\nЯдро сказало: ");

} // namespace

class TestLocalXrayEngine : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void connectsStartingTheCoreWithItsConfiguration()
    {
        Fixture f;
        QCOMPARE(f.connect(), QString());
        FakeClock::flushEvents();

        QCOMPARE(f.engine.status(), VpnStatus::connected);
        QCOMPARE(f.log.names, QStringList({ "connecting", "connected" }));
        QCOMPARE(f.engine.strayKills, 1);
        QCOMPARE(f.engine.prepared, 1);
        QCOMPARE(f.engine.routing, QStringList { "on" });
        QCOMPARE(f.engine.otherVpnChecks, 1);

        QFile config(f.engine.configPath());
        QVERIFY(config.open(QIODevice::ReadOnly));
        QCOMPARE(config.readAll(), QByteArray("{\"link\":\"vless://server\",\"bypassRu\":true}"));

        QCOMPARE(f.rig.runner.calls.size(), 1);
        const auto start = f.rig.runner.calls.first();
        QCOMPARE(start.kind, FakeProcessCall::Kind::start);
        QCOMPARE(start.program, QDir(f.rig.xrayDir()).filePath("xray"));
        QCOMPARE(start.arguments, QStringList({ "run", "-c", f.engine.configPath() }));
        QCOMPARE(start.workingDirectory, f.rig.xrayDir());
        QCOMPARE(start.environment.value("XRAY_LOCATION_ASSET"), f.rig.xrayDir());
        QCOMPARE(start.environment.value("PATH"), qEnvironmentVariable("PATH"));

        QCOMPARE(f.network->ports, QList<quint16> { 10809 });
        QCOMPARE(f.network->portLimits, QList<Millis> { 300ms });
        QCOMPARE(f.network->probes, QStringList { "127.0.0.1:10809" });
        QCOMPARE(f.network->probeTimeouts, QList<Millis> { 4000ms });
    }

    void onlyV2rayRunsWhatItCanAndRefusesTheRestBeforeStarting()
    {
        // The fixture is not used because corePlaces must be changed before the engine is
        // constructed.
        EngineRig rig;
        QFile::remove(QDir(rig.xrayDir()).filePath("xray"));
        const QString searchDir = rig.root.filePath("usr/bin");
        const QString packageDir = rig.root.filePath("usr/lib/corvane/xray");
        for (const auto &dir : { searchDir, packageDir })
            QDir().mkpath(dir);
        QFile v2ray(QDir(searchDir).filePath("v2ray"));
        QVERIFY(v2ray.open(QIODevice::WriteOnly));
        v2ray.setPermissions(QFile::ReadOwner | QFile::ExeOwner);
        for (const auto *data : { "geoip.dat", "geosite.dat" }) {
            QFile file(QDir(packageDir).filePath(data));
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        FakeEngineNetwork *network = nullptr;
        auto parts = rig.parts(&network);
        parts.corePlaces = CorePlaces { rig.xrayDir(), packageDir, { searchDir } };
        RecordingCoreEngine engine(rig.context(), std::move(parts));
        StatusLog log(engine);

        // The rig hands links to a "broken" host to the real configuration builder.
        const QString reality = QStringLiteral("vless://b831381d-6324-4d53-ad4f-8cda48b30811@broken.example.test:443"
                                               "?type=tcp&security=reality&sni=a.test&pbk=key&sid=ab");
        QCOMPARE(rig.failureOf(engine.connect(reality, false, {})),
            QStringLiteral("Для этого сервера нужно VPN-ядро Xray (REALITY), а установлено только v2ray. "
                           "Положите Xray в папку %1 или выберите другой сервер.")
                .arg(packageDir));
        // The refusal comes before stray cores are ended or anything is started, though after the
        // status has gone to connecting.
        QVERIFY(rig.runner.calls.isEmpty());
        QCOMPARE(engine.strayKills, 0);
        FakeClock::flushEvents();
        QCOMPARE(log.names, QStringList({ "connecting", "error", "disconnected" }));

        QCOMPARE(rig.failureOf(engine.connect(QStringLiteral("vless://server"), false, {})), QString());
        QCOMPARE(rig.runner.calls.size(), 1);
        const auto start = rig.runner.calls.first();
        QCOMPARE(start.program, v2ray.fileName());
        // v2ray gets its configuration by -config without the run command, and works in the folder
        // with the two data files, not in the one with the program.
        QCOMPARE(start.arguments, QStringList({ "-config", engine.configPath() }));
        QCOMPARE(start.workingDirectory, packageDir);
        QCOMPARE(start.environment.value("V2RAY_LOCATION_ASSET"), packageDir);
    }

    void missingCoreChangesNothing()
    {
        Fixture f;
        QFile::remove(QDir(f.rig.xrayDir()).filePath("xray"));
        QCOMPARE(f.connect(), QStringLiteral("Не найдено VPN-ядро (xray) — переустановите приложение"));
        FakeClock::flushEvents();
        QCOMPARE(f.engine.status(), VpnStatus::disconnected);
        // The core is looked for before the status changes, so unlike a refused link this failure
        // reports neither connecting nor error.
        QVERIFY(f.log.names.isEmpty());
        QVERIFY(f.rig.runner.calls.isEmpty());
    }

    void portWaitGivesUp()
    {
        Fixture f;
        f.network->opensAtAttempt = 0;
        const qint64 started = f.rig.clock.now();
        QCOMPARE(f.connect(), didNotStart);
        FakeClock::flushEvents();
        QCOMPARE(f.network->ports.size(), 25);
        // A refused attempt takes 1 ms and is followed by a pause of 120 ms, so 25 attempts take
        // 25 * 121 = 3025 ms. The pause follows the last attempt as well.
        QCOMPARE(f.rig.clock.now() - started, 25 * (1 + 120));
        QCOMPARE(f.log.names, QStringList({ "connecting", "error", "disconnected" }));
        QCOMPARE(f.engine.routing, QStringList { "off" });
        QVERIFY(!f.core()); // ended and freed
    }

    void coreThatExitsAtOnceStopsThePortWait()
    {
        Fixture f;
        f.network->opensAtAttempt = 0;
        // The exit at 10 ms falls inside the first 50 ms attempt. The wait has to notice it and
        // stop there, leaving one attempt instead of 25.
        f.network->refusalTime = 50ms;
        f.rig.clock.schedule(10ms, 0ms, [&f] {
            f.core()->printError("main: failed to read config files: bad");
            f.core()->exit(23);
        });
        QCOMPARE(f.connect(), didNotStart + tail + "main: failed to read config files: bad");
        QCOMPARE(f.network->ports.size(), 1);
    }

    void keepsTheLastFiveNonEmptyLines()
    {
        Fixture f;
        QCOMPARE(f.connect(), QString());
        for (int i = 1; i <= 6; ++i) {
            f.core()->printOutput(QStringLiteral("  line %1  ").arg(i));
            f.core()->printError(QString());
        }
        QCOMPARE(f.engine.coreLines(), QStringList({ "line 2", "line 3", "line 4", "line 5", "line 6" }));
    }

    void silentTunnel_data()
    {
        QTest::addColumn<std::optional<QString>>("otherVpn");
        QTest::addColumn<int>("stopAttempts");
        QTest::addRow("no other VPN: nothing to stop") << std::optional<QString>() << 0;
        QTest::addRow("another VPN that keeps running: stopped before and once after 4 s")
            << std::optional<QString>(QStringLiteral("OtherVPN")) << 2;
    }
    void silentTunnel()
    {
        QFETCH(std::optional<QString>, otherVpn);
        QFETCH(int, stopAttempts);
        Fixture f;
        f.engine.otherVpn = otherVpn;
        // The stop claims success, yet otherVpn stays set, so the check made while the tunnel is
        // silent finds the VPN again and leads to a second attempt.
        f.engine.otherVpnStops = true;
        f.network->probeAnswer = nullptr;
        f.network->probeTime = 300ms;
        const qint64 started = f.rig.clock.now();
        f.rig.clock.schedule(5ms, 0ms, [&f] { f.core()->printOutput("accepted tcp:probe.test:80"); });
        QCOMPARE(f.connect(),
            QStringLiteral("Туннель не отвечает. Если установлен другой VPN — полностью закройте его (и удалите его "
                           "профиль в настройках системы), затем попробуйте снова.")
                + tail + "accepted tcp:probe.test:80");
        // Probes of 300 ms with 400 ms pauses inside a 6-second window.
        QCOMPARE(f.network->probes.size(), 9);
        // A probe starts every 700 ms, at 0, 700 and so on up to 5600, which makes nine; a tenth
        // would start at 6300, past the window. The bound allows one more pause and probe, plus
        // 100 ms of slack.
        QVERIFY(f.rig.clock.now() - started < 6000 + 400 + 300 + 100);
        QCOMPARE(f.engine.otherVpnChecks, 2);
        QCOMPARE(f.engine.stopAttempts, stopAttempts);
        QCOMPARE(f.engine.routing, QStringList { "off" });
    }

    void probeSucceedsLate()
    {
        Fixture f;
        f.network->probeAnswer = [](int probe) { return probe == 3; };
        QCOMPARE(f.connect(), QString());
        QCOMPARE(f.network->probes.size(), 3);
        QCOMPARE(f.engine.routing, QStringList { "on" });
    }

    void otherVpnThatStaysStopsTheConnect()
    {
        Fixture f;
        // otherVpnStops stays false, so the attempt to close it fails and connect gives up before
        // starting a core.
        f.engine.otherVpn = QStringLiteral("OtherVPN");
        QCOMPARE(f.connect(),
            QStringLiteral("Мешает другой VPN — «OtherVPN». Мы попробовали закрыть его автоматически, но не вышло. "
                           "Закройте его вручную (в том числе значок в строке меню) и подключитесь снова."));
        QVERIFY(f.rig.runner.calls.isEmpty());
        FakeClock::flushEvents();
        QCOMPARE(f.log.names, QStringList({ "connecting", "error", "disconnected" }));
    }

    void unusableLinkFailsWithItsOwnSentence_data()
    {
        QTest::addColumn<QString>("link");
        QTest::addColumn<QString>("sentence");
        QTest::addRow("unreadable port") << "vless://id@broken:99x"
                                         << "url is invalid";
        QTest::addRow("unknown scheme") << "bad://broken"
                                        << "Этот протокол появится в следующем обновлении — выберите другой сервер";
    }
    void unusableLinkFailsWithItsOwnSentence()
    {
        QFETCH(QString, link);
        QFETCH(QString, sentence);
        Fixture f;
        QCOMPARE(f.connect(link), sentence);
        FakeClock::flushEvents();
        QCOMPARE(f.log.names, QStringList({ "connecting", "error", "disconnected" }));
        QVERIFY(f.rig.runner.calls.isEmpty());
    }

    void interceptionIsHandledOnceAndOnlyWhileConnected()
    {
        Fixture f;
        f.network->probeTime = 100ms;
        f.engine.routingTime = 100ms;
        // At 50 ms the 100 ms probe is still running, so this line comes before the tunnel is
        // connected and must not count as interception.
        f.rig.clock.schedule(
            50ms, 0ms, [&f] { f.core()->printOutput("tls: received real certificate for probe.test"); });
        QCOMPARE(f.connect(), QString());
        QVERIFY(!f.engine.lastError());

        f.core()->printOutput("tls: received real certificate for probe.test");
        // Comes while the switch-off begun by the line before still takes its 100 ms; a second
        // reaction would add another error and another off.
        f.core()->printOutput("tls: received real certificate again");
        f.rig.clock.runUntilIdle();

        QCOMPARE(f.engine.lastError().value_or(QString()),
            QStringLiteral("Соединение перехватывает другое VPN-приложение. Нажмите «Подключиться» ещё раз — "
                           "попробуем закрыть его автоматически."));
        QCOMPARE(f.log.names, QStringList({ "connecting", "connected", "error", "disconnected" }));
        QCOMPARE(f.engine.routing, QStringList({ "on", "off" }));
    }

    void interceptionEndsTheCoreOnlyAfterItsOutputIsHandedOn()
    {
        EngineRig rig;
        rig.placeCore(QStringLiteral("xray"));
        FakeBurstingRunner runner;
        FakeEngineNetwork *network = nullptr;
        RecordingCoreEngine engine(EngineContext { rig.clock, runner, rig.service, rig.paths }, rig.parts(&network));
        StatusLog log(engine);
        syncAwait(rig.clock, engine.connect(QStringLiteral("vless://server"), false, {}));
        engine.switchOffFailsAtOnce = true;

        // The disconnect this line starts ends inside the child's signal.
        runner.child->print({ "tls: received real certificate for probe.test", "tls: one more line" });
        FakeClock::flushEvents();

        QVERIFY(!runner.child); // freed once its emission was over
        QCOMPARE(engine.routing, QStringList({ "on", "off" }));
        // The failed switch-off does not hold the status back: it still reaches disconnected.
        QCOMPARE(log.names, QStringList({ "connecting", "connected", "error", "disconnected" }));
    }

    void coreExitingWhileConnectedSwitchesRoutingOff()
    {
        Fixture f;
        f.engine.routingTime = 100ms;
        QCOMPARE(f.connect(), QString());
        f.core()->exit(2, true);
        FakeClock::flushEvents();
        // The status changes at once, while the switch-off still has 100 ms to run.
        QCOMPARE(f.engine.status(), VpnStatus::disconnected);
        // The owner disconnects while the exit handler's switch-off runs:
        // the two switches take turns.
        syncAwait(f.rig.clock, f.engine.disconnect());
        f.rig.clock.runUntilIdle();
        QCOMPARE(f.log.names, QStringList({ "connecting", "connected", "disconnected", "disconnected" }));
        QCOMPARE(f.engine.routing, QStringList({ "on", "off", "off" }));
        // 1 means the owner's switch-off waited for the one already running. Both run, which is
        // why off and disconnected appear twice.
        QCOMPARE(f.engine.maxSwitchesAtOnce, 1);
    }

    void disconnectDuringTheProbeNeverRoutes()
    {
        Fixture f;
        f.network->probeTime = 1s;
        // The probe would succeed at 1 s, but the disconnect comes halfway. The task is not
        // awaited: a QCoro task starts running when called, and this callback is already inside
        // the clock's run.
        f.rig.clock.schedule(500ms, 0ms, [&f] { f.engine.disconnect(); });
        QVERIFY(!f.connect().isEmpty());
        QVERIFY(!f.engine.routing.contains("on"));
        QCOMPARE(f.engine.status(), VpnStatus::disconnected);
        QVERIFY(!f.core());
    }

    void disconnectEndsTheCore()
    {
        Fixture f;
        QCOMPARE(f.connect(), QString());
        syncAwait(f.rig.clock, f.engine.disconnect());
        FakeClock::flushEvents();
        QVERIFY(!f.core()); // freed: the runner's child is gone with it
        QCOMPARE(f.engine.routing, QStringList({ "on", "off" }));
        QCOMPARE(f.log.names, QStringList({ "connecting", "connected", "disconnected" }));
    }
};

QTEST_GUILESS_MAIN(TestLocalXrayEngine)
#include "tst_local_xray_engine.moc"
