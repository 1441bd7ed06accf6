/*
 * Takes LinuxEngine through connect, disconnect and launch cleanup on KDE and other desktop
 * sessions, and checks the configuration writes, the D-Bus signals and the values left at the end.
 * The fixture keeps the rig and the fake KDE configuration for a whole test, while a Run is one
 * client process on top of them. A Run that goes out of scope while connected plays a crash: its
 * journal file and the proxy values stay for the next Run. The fakes have to be serving the rig's
 * runner before a Run connects.
 */
#include "engine_rig.h"
#include "fake_gsettings.h"
#include "fake_kde_config.h"
#include "sync_await.h"
#include "vpn/linux_engine.h"

#include <QtTest>

using namespace corvane;
using namespace corvane::test;

namespace {

// Left in lastError on a desktop the engine does not set, while the connection itself still counts
// as connected. The ports are those written for Plasma: 10809 for HTTP, 10808 for SOCKS.
const QString noDesktopProxy
    = QStringLiteral("Системный прокси здесь не настраивается автоматически — укажите в программах прокси "
                     "127.0.0.1:10809 (HTTP) или 127.0.0.1:10808 (SOCKS).");

QStringList keyArguments(const QString &key)
{
    return { "--file", "kioslaverc", "--group", "Proxy Settings", "--key", key };
}
// The -- ends the options, so a value that itself begins with a dash, such as -internal.corp.test,
// is read as the value and not as another option.
QStringList writing(const QString &key, const QString &value) { return keyArguments(key) << "--" << value; }
QStringList deleting(const QString &key) { return keyArguments(key) << "--delete"; }

const QStringList reparseSignal { "--session", "--type=signal", "/KIO/Scheduler",
    "org.kde.KIO.Scheduler.reparseSlaveConfiguration", "string:" };

// One run of the client on a desktop session; a second run over the same
// rig finds what the first one left behind.
struct Run {
    Run(EngineRig &rig, const DesktopSession &session)
        : engine(rig.context(), rig.parts(&network), rig.procRoot(), killProcess, session)
    {
    }
    // Filled by rig.parts() while engine is being constructed, so it must stay declared above
    // engine: declared below, its nullptr initialiser would run later and wipe the pointer.
    FakeEngineNetwork *network = nullptr;
    LinuxEngine engine;
};

const DesktopSession plasma { QStringLiteral("KDE"), true };

struct Fixture {
    // The generation is the suffix of the KDE tools that answer, so 5 leaves kreadconfig5 but no
    // kreadconfig6.
    explicit Fixture(const QString &generation = QStringLiteral("6"))
        : desktop(generation)
    {
        rig.placeCore(QStringLiteral("xray"));
        desktop.serve(rig.runner);
    }
    void connect(Run &run) { syncAwait(rig.clock, run.engine.connect(QStringLiteral("vless://server"), false, {})); }
    // The user's own corporate proxy; httpsProxy and ReversedException were
    // never set.
    void setUserProxy()
    {
        // socksProxy is present but empty, while httpsProxy is absent. Putting back has to keep
        // that difference, because the tests compare the whole map. ftpProxy is not among the keys
        // the engine writes and must come through untouched.
        desktop.values = {
            { "ProxyType", "1" },
            { "httpProxy", "http://proxy.corp.test 3128" },
            { "socksProxy", "" },
            { "NoProxyFor", "-internal.corp.test" },
            { "ftpProxy", "ftp://proxy.corp.test 2121" },
        };
    }

    EngineRig rig;
    FakeKdeConfig desktop;
};

} // namespace

class TestLinuxEngineKde : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void pointsPlasmaAtTheCoreAndTellsRunningPrograms_data()
    {
        QTest::addColumn<QString>("generation");
        QTest::addRow("Plasma 6") << "6";
        QTest::addRow("Plasma 5: only the 5 tools installed") << "5";
    }
    void pointsPlasmaAtTheCoreAndTellsRunningPrograms()
    {
        QFETCH(QString, generation);
        Fixture f(generation);
        Run run(f.rig, plasma);
        f.connect(run);
        // The order counts: ProxyType, which turns the proxy on, comes after the addresses and
        // exceptions, so it does not take effect over half-written settings.
        QCOMPARE(f.desktop.writes,
            QList<QStringList>({
                writing("httpProxy", "http://127.0.0.1 10809"),
                writing("httpsProxy", "http://127.0.0.1 10809"),
                writing("socksProxy", "socks://127.0.0.1 10808"),
                writing("NoProxyFor", "localhost,127.0.0.0/8,::1,10.0.0.0/8,172.16.0.0/12,192.168.0.0/16"),
                writing("ReversedException", "false"),
                writing("ProxyType", "1"),
            }));
        QCOMPARE(f.desktop.dbusSignals, QList<QStringList> { reparseSignal });
        // Holds the number of writes done when a signal went out. 6 means the signal followed the
        // last write; sent sooner, it would make running programs read old values.
        QCOMPARE(f.desktop.signalAfterWrites, QList<int> { 6 });
        const auto reads = std::count_if(f.rig.runner.calls.cbegin(), f.rig.runner.calls.cend(),
            [&](const FakeProcessCall &call) { return call.program == "kreadconfig" + generation; });
        QCOMPARE(reads, 7); // the tool check and every key switching on changes
        QVERIFY(!run.engine.lastError());
    }

    void switchingOffRestoresWhatTheUserHad_data()
    {
        QTest::addColumn<bool>("userProxy");
        QTest::addColumn<bool>("crashInBetween");
        QTest::addRow("nothing set, clean disconnect") << false << false;
        QTest::addRow("own corporate proxy, clean disconnect") << true << false;
        QTest::addRow("own corporate proxy, client killed, next launch cleans up") << true << true;
    }
    void switchingOffRestoresWhatTheUserHad()
    {
        QFETCH(bool, userProxy);
        QFETCH(bool, crashInBetween);
        Fixture f;
        if (userProxy)
            f.setUserProxy();
        const auto before = f.desktop.values;
        {
            // The inner scope ends this client. When the disconnect is skipped, destroying the
            // engine restores nothing, which is what a killed client leaves behind.
            Run run(f.rig, plasma);
            f.connect(run);
            QCOMPARE(f.desktop.values.value("ProxyType"), "1");
            QVERIFY(QFile::exists(f.rig.journalPath()));
            if (!crashInBetween)
                syncAwait(f.rig.clock, run.engine.disconnect());
        }
        if (crashInBetween) {
            Run next(f.rig, plasma);
            syncAwait(f.rig.clock, next.engine.cleanupAtLaunch());
        }
        QCOMPARE(f.desktop.values, before);
        QVERIFY(!QFile::exists(f.rig.journalPath()));
        // Running programs hear of the way back as well.
        QCOMPARE(f.desktop.dbusSignals.size(), 2);
        QCOMPARE(f.desktop.signalAfterWrites.last(), f.desktop.writes.size());
        // Writes 0 to 5 switched the proxy on, so 6 and 7 begin the way back. Keys that had no
        // value before are deleted, not written as empty.
        if (!userProxy)
            QCOMPARE(f.desktop.writes.mid(6, 2), QList<QStringList>({ deleting("httpProxy"), deleting("httpsProxy") }));
    }

    void withoutJournalOnlyOurProxyIsCleared_data()
    {
        QTest::addColumn<QString>("http");
        QTest::addColumn<QString>("typeAfter");
        QTest::addRow("stale proxy at our core: cleared") << "http://127.0.0.1 10809"
                                                          << "0";
        QTest::addRow("user's proxy elsewhere: kept") << "http://proxy.corp.test 3128"
                                                      << "1";
    }
    void withoutJournalOnlyOurProxyIsCleared()
    {
        QFETCH(QString, http);
        QFETCH(QString, typeAfter);
        Fixture f;
        f.desktop.values = { { "ProxyType", "1" }, { "httpProxy", http } };
        Run run(f.rig, plasma);
        syncAwait(f.rig.clock, run.engine.cleanupAtLaunch());
        QCOMPARE(f.desktop.values.value("ProxyType"), typeAfter);
        QCOMPARE(f.desktop.values.value("httpProxy"), http);
        QCOMPARE(f.desktop.writes.size(), typeAfter == "0" ? 1 : 0);
    }

    void failedPutBackKeepsTheJournalForTheNextLaunch()
    {
        Fixture f;
        f.setUserProxy();
        const auto before = f.desktop.values;
        {
            Run run(f.rig, plasma);
            f.connect(run);
            // Set after the connect, so switching on succeeds and it is the put-back that fails.
            f.desktop.failing << "write httpProxy"; // locked by the administrator meanwhile
            // Has to be announced before the disconnect that logs it; QtTest also fails the test
            // if the warning does not come.
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("journal stays for the next launch"));
            QCOMPARE(f.rig.failureOf(run.engine.disconnect()), ProxyJournal::settingsNotPutBack);
            QVERIFY(QFile::exists(f.rig.journalPath()));
        }
        f.desktop.failing.clear();
        Run next(f.rig, plasma);
        syncAwait(f.rig.clock, next.engine.cleanupAtLaunch());
        QCOMPARE(f.desktop.values, before);
        QVERIFY(!QFile::exists(f.rig.journalPath()));
    }

    void anotherDesktopsJournalIsLeftForThatDesktop()
    {
        // A GNOME session died with the proxy on; the user now logs into
        // Plasma. Only GNOME can put its values back.
        Fixture f;
        FakeGsettings gnome;
        gnome.serve(f.rig.runner);
        {
            Run onGnome(f.rig, DesktopSession { QStringLiteral("GNOME"), true });
            f.connect(onGnome);
        }
        const auto gnomeBefore = FakeGsettings().values;
        Run onPlasma(f.rig, plasma);
        syncAwait(f.rig.clock, onPlasma.engine.cleanupAtLaunch());
        // Connecting and disconnecting on Plasma must not overwrite or remove the GNOME journal,
        // the one record of the values to put back there.
        f.connect(onPlasma);
        syncAwait(f.rig.clock, onPlasma.engine.disconnect());
        QVERIFY(f.desktop.values.isEmpty());
        QVERIFY(QFile::exists(f.rig.journalPath()));
        Run backOnGnome(f.rig, DesktopSession { QStringLiteral("GNOME"), true });
        syncAwait(f.rig.clock, backOnGnome.engine.cleanupAtLaunch());
        QCOMPARE(gnome.values, gnomeBefore);
        QVERIFY(!QFile::exists(f.rig.journalPath()));
    }

    void desktopsThatAreNotOursToSetAskNothing_data()
    {
        QTest::addColumn<QString>("currentDesktop");
        QTest::addColumn<bool>("sessionBus");
        // The desktop name alone is not enough: without a session bus even GNOME is left alone.
        QTest::addRow("gsettings installed, no session bus") << "GNOME" << false;
        QTest::addRow("no session at all") << "" << false;
        QTest::addRow("Xfce, which keeps its own proxy") << "XFCE" << true;
        QTest::addRow("a session naming no desktop") << "" << true;
    }
    void desktopsThatAreNotOursToSetAskNothing()
    {
        QFETCH(QString, currentDesktop);
        QFETCH(bool, sessionBus);
        Fixture f;
        FakeGsettings gnome;
        gnome.serve(f.rig.runner);
        Run run(f.rig, DesktopSession { currentDesktop, sessionBus });
        syncAwait(f.rig.clock, run.engine.cleanupAtLaunch());
        f.connect(run);
        QCOMPARE(run.engine.status(), VpnStatus::connected);
        QCOMPARE(run.engine.lastError().value_or(QString()), noDesktopProxy);
        syncAwait(f.rig.clock, run.engine.disconnect());
        // Only the core was started: no gsettings, kreadconfig or dbus-send.
        for (const auto &call : f.rig.runner.calls)
            QCOMPARE(call.kind, FakeProcessCall::Kind::start);
    }
};

QTEST_GUILESS_MAIN(TestLinuxEngineKde)
#include "tst_linux_engine_kde.moc"
