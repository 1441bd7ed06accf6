/*
 * Runs the Linux engine on a fake clock, a fake process runner and fake GNOME settings, and checks
 * that connecting points the desktop's proxy at the core and that switching off gives the user's
 * settings back. Fixture holds what outlives a client: the settings, the files and the clock. A
 * Run is one life of the client on top of it, and a Run destroyed without a disconnect plays a
 * crash. What the next Run can learn about the one before comes from the settings and from the
 * journal file that connect leaves on disk.
 */
#include "engine_rig.h"
#include "fake_gsettings.h"
#include "sync_await.h"
#include "vpn/linux_engine.h"
#include "vpn/proxy_journal.h"

#include <QtTest>

using namespace corvane;
using namespace corvane::test;

namespace {

// Settings are addressed as schema, space, key. A suffix with a dot, as in proxy + ".http host",
// names a child schema.
const QString proxy = QStringLiteral("org.gnome.system.proxy");

// One run of the client: an engine over the shared rig, so a second run
// finds what the first one left behind.
struct Run {
    explicit Run(EngineRig &rig)
        : engine(rig.context(), rig.parts(&network), rig.procRoot(), killProcess,
            DesktopSession { QStringLiteral("ubuntu:GNOME"), true })
    {
    }
    // Must stay declared before the engine: the engine's initialiser passes this pointer's address
    // to rig.parts, and a later nullptr initialiser would wipe what was stored there.
    FakeEngineNetwork *network = nullptr;
    LinuxEngine engine;
};

struct Fixture {
    Fixture()
    {
        rig.placeCore(QStringLiteral("xray"));
        desktop.serve(rig.runner);
    }
    void connect(Run &run) { syncAwait(rig.clock, run.engine.connect(QStringLiteral("vless://server"), false, {})); }
    // A proxy left pointing at our core by a run that died.
    void setStaleProxy()
    {
        // Values are kept in the text form gsettings uses: strings carry their own single quotes,
        // numbers have none.
        desktop.values[proxy + " mode"] = "'manual'";
        desktop.values[proxy + ".http host"] = "'127.0.0.1'";
        // Loopback together with port 10809 is what marks a proxy as ours; either of them alone is
        // not enough.
        desktop.values[proxy + ".http port"] = "10809";
    }
    // The user's own corporate proxy.
    void setUserProxy()
    {
        desktop.values[proxy + " mode"] = "'manual'";
        desktop.values[proxy + ".http host"] = "'proxy.corp.test'";
        desktop.values[proxy + ".http port"] = "3128";
        // A setting that connect overwrites too, so putting back only the hosts and ports would be
        // noticed.
        desktop.values[proxy + " ignore-hosts"] = "['*.corp.test']";
    }

    EngineRig rig;
    FakeGsettings desktop;
};

} // namespace

class TestLinuxEngine : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void pointsTheDesktopAtTheCore()
    {
        Fixture f;
        Run run(f.rig);
        f.connect(run);
        // The order is part of the check: the mode comes last, so the desktop does not switch to a
        // proxy whose addresses are only half written. HTTP and HTTPS share port 10809, SOCKS has
        // 10808.
        QCOMPARE(f.desktop.sets,
            QStringList({
                proxy
                    + " ignore-hosts ['localhost', '127.0.0.0/8', '::1', '10.0.0.0/8', '172.16.0.0/12', "
                      "'192.168.0.0/16']",
                proxy + ".http host '127.0.0.1'",
                proxy + ".http port 10809",
                proxy + ".https host '127.0.0.1'",
                proxy + ".https port 10809",
                proxy + ".socks host '127.0.0.1'",
                proxy + ".socks port 10808",
                proxy + " mode 'manual'",
            }));
        QVERIFY(!run.engine.lastError());
        QCOMPARE(run.engine.tunId(), -1);
    }

    void readsWhileTheCoreStartsAndFlipsModeLast()
    {
        Fixture f;
        f.desktop.takes = 10ms;
        // The constructor has already served these settings without a clock. They are served again
        // with it so that the 10 ms pass in fake time.
        f.desktop.serve(f.rig.runner, &f.rig.clock);
        Run run(f.rig);
        run.network->opensAtAttempt = 2; // one 120 ms pause, as a real core needs
        const qint64 pressed = f.rig.clock.now();
        // Expected are about 140 ms: 120 for the pause, 10 for the seven addresses asked together
        // and 10 for the mode. Reading after the pause would make it 230, beyond the limit of 200.
        f.connect(run);
        // list-keys and eight gets after the probe would add 90 ms; read
        // during the port wait they add nothing. The addresses go in side
        // by side (one after another: 70 ms more).
        QVERIFY2(f.rig.clock.now() - pressed < 200, qPrintable(QString::number(f.rig.clock.now() - pressed)));
        const auto &at = f.desktop.setAskedAt;
        // Seven addresses and ignored hosts, then the mode, so index 6 is the last one before the
        // mode.
        QCOMPARE(at.size(), 8);
        // The first and the seventh were asked at the same moment, which shows they run side by
        // side.
        QCOMPARE(at.first(), at[6]);
        // One set takes 10 ms, so this gap means the mode was asked only after the others had
        // finished.
        QVERIFY(at.last() >= at[6] + 10);
    }

    void aReadingOverrunByASwitchOffIsTakenAgain()
    {
        // A proxy left pointing at our core by a run that died without a
        // journal. The clean-up at launch turns it off after the connect has
        // read ahead: the journal must hold the clean-up's result, not our
        // dead proxy.
        Fixture f;
        f.desktop.takes = 10ms;
        f.setStaleProxy();
        Run run(f.rig);
        run.network->opensAtAttempt = 2;
        // Not awaited yet: the connect is left pending so that the clean-up can come in between.
        auto connecting = run.engine.connect(QStringLiteral("vless://server"), false, {});
        // 50 ms lies inside the 120 ms pause: reading ahead has begun, but nothing has been
        // written to the desktop.
        f.rig.clock.advance(50ms);
        syncAwait(f.rig.clock, run.engine.cleanupAtLaunch());
        syncAwait(f.rig.clock, std::move(connecting));
        syncAwait(f.rig.clock, run.engine.disconnect());
        // Had the journal kept the first reading, the disconnect would have put 'manual' back, and
        // with it a proxy nobody serves.
        QCOMPARE(f.desktop.value(proxy + " mode"), "'none'");
    }

    void switchingOffRestoresWhatTheUserHad_data()
    {
        QTest::addColumn<bool>("userProxy");
        QTest::addColumn<bool>("crashInBetween");
        QTest::addRow("no proxy, clean disconnect") << false << false;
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
        // A copy of the whole table, so the comparison at the end also notices keys that were
        // added or left behind.
        const auto before = f.desktop.values;
        {
            // The braces end the client's life. If disconnect is skipped, the engine is destroyed
            // with the proxy still set and the journal still on disk.
            Run run(f.rig);
            f.connect(run);
            // Proves that connect changed the settings; without it the final comparison could pass
            // because nothing ever happened.
            QCOMPARE(f.desktop.value(proxy + ".http port"), "10809");
            QVERIFY(QFile::exists(f.rig.journalPath()));
            if (!crashInBetween)
                syncAwait(f.rig.clock, run.engine.disconnect());
        }
        if (crashInBetween) {
            // A new engine that remembers nothing of the first, so the old values can come only
            // from the journal.
            Run next(f.rig);
            syncAwait(f.rig.clock, next.engine.cleanupAtLaunch());
        }
        QCOMPARE(f.desktop.values, before);
        QVERIFY(!QFile::exists(f.rig.journalPath()));
    }

    void secondSwitchOnKeepsTheUsersJournal()
    {
        Fixture f;
        f.setUserProxy();
        const auto before = f.desktop.values;
        {
            // Ends without a disconnect, leaving our proxy in the settings and the user's values
            // in the journal.
            Run first(f.rig);
            f.connect(first);
        }
        Run second(f.rig);
        f.connect(second);
        syncAwait(f.rig.clock, second.engine.disconnect());
        QCOMPARE(f.desktop.values, before);
    }

    void withoutJournalOnlyOurProxyIsCleared_data()
    {
        QTest::addColumn<QString>("host");
        QTest::addColumn<QString>("port");
        QTest::addColumn<QString>("modeAfter");
        QTest::addRow("stale proxy at our core: cleared") << "'127.0.0.1'"
                                                          << "10809"
                                                          << "'none'";
        QTest::addRow("user's proxy elsewhere: kept") << "'proxy.corp.test'"
                                                      << "3128"
                                                      << "'manual'";
        // The host matches and the port does not, so clearing by host alone would switch off
        // another local proxy of the user.
        QTest::addRow("user's proxy on loopback, another port: kept") << "'127.0.0.1'"
                                                                      << "8888"
                                                                      << "'manual'";
    }
    void withoutJournalOnlyOurProxyIsCleared()
    {
        QFETCH(QString, host);
        QFETCH(QString, port);
        QFETCH(QString, modeAfter);
        Fixture f;
        f.desktop.values[proxy + " mode"] = "'manual'";
        f.desktop.values[proxy + ".http host"] = host;
        f.desktop.values[proxy + ".http port"] = port;
        Run run(f.rig);
        syncAwait(f.rig.clock, run.engine.cleanupAtLaunch());
        QCOMPARE(f.desktop.value(proxy + " mode"), modeAfter);
        QCOMPARE(f.desktop.value(proxy + ".http host"), host);
        // Clearing is a single set of the mode; the host stays as it was. A proxy that is kept
        // must not be written to at all.
        QCOMPARE(f.desktop.sets.size(), modeAfter == "'none'" ? 1 : 0);
    }

    void unusableJournalIsSetAsideAndOurProxyCleared_data()
    {
        QTest::addColumn<QByteArray>("journal");
        QTest::addRow("empty object") << QByteArray("{}");
        QTest::addRow("no entries") << QByteArray(R"({"gsettings":[]})");
        // An entry consists of schema, key and value, as in the next row; here the value is left
        // out.
        QTest::addRow("an entry without its value")
            << QByteArray(R"({"gsettings":[["org.gnome.system.proxy","mode"]]})");
        // Well formed, but naming a setting that connect does not change. The journal must not
        // become a way to write foreign settings.
        QTest::addRow("only a key we never change")
            << QByteArray(R"({"gsettings":[["org.gnome.desktop.interface","clock-format","'24h'"]]})");
    }
    void unusableJournalIsSetAsideAndOurProxyCleared()
    {
        QFETCH(QByteArray, journal);
        Fixture f;
        f.setStaleProxy();
        f.rig.writeJournal(journal);
        Run run(f.rig);
        syncAwait(f.rig.clock, run.engine.cleanupAtLaunch());
        // The exact list shows that nothing from the journal was applied and that only our stale
        // proxy was turned off.
        QCOMPARE(f.desktop.sets, QStringList { proxy + " mode 'none'" });
        QVERIFY(!QFile::exists(f.rig.journalPath()));
        // The content is kept under a new name, once, while the original name is free for the next
        // journal.
        QCOMPARE(QDir(f.rig.paths.appDataDir).entryList({ "system-proxy-journal.json.broken-*" }).size(), 1);
    }

    void unreadSettingStopsTheSwitchOn_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addRow("the proxy's host") << proxy + ".http host";
        QTest::addRow("the mode") << proxy + " mode";
    }
    void unreadSettingStopsTheSwitchOn()
    {
        QFETCH(QString, key);
        Fixture f;
        f.setUserProxy();
        // Makes just this one read fail; the other settings can still be read.
        f.desktop.failing << "get " + key;
        const auto before = f.desktop.values;
        Run run(f.rig);
        QCOMPARE(f.rig.failureOf(run.engine.connect(QStringLiteral("vless://server"), false, {})),
            ProxyJournal::settingsUnreadable);
        QCOMPARE(run.engine.status(), VpnStatus::disconnected);
        // The connect has to give up before its first change. A journal with a gap could not
        // restore the user's proxy later, so neither a journal nor a set may be left.
        QVERIFY(!QFile::exists(f.rig.journalPath()));
        QVERIFY(f.desktop.sets.isEmpty());
        QCOMPARE(f.desktop.values, before);
    }

    void failedPutBackKeepsTheJournalForTheNextLaunch()
    {
        Fixture f;
        f.setUserProxy();
        const auto before = f.desktop.values;
        {
            Run run(f.rig);
            f.connect(run);
            // Added after the connect, which sets the same key and has to succeed. Only the way
            // back fails.
            f.desktop.failing << "set " + proxy + ".http host";
            // Has to be announced before the disconnect that logs it. Qt Test also fails the test
            // if the warning does not come.
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("journal stays for the next launch"));
            QCOMPARE(f.rig.failureOf(run.engine.disconnect()), ProxyJournal::settingsNotPutBack);
            // The connection is down even though the settings were not fully put back; the failure
            // is reported, and the journal carries the rest.
            QCOMPARE(run.engine.status(), VpnStatus::disconnected);
            QVERIFY(QFile::exists(f.rig.journalPath()));
        }
        // With the fault gone, the next launch can finish from the journal what the disconnect
        // could not.
        f.desktop.failing.clear();
        Run next(f.rig);
        syncAwait(f.rig.clock, next.engine.cleanupAtLaunch());
        QCOMPARE(f.desktop.values, before);
        QVERIFY(!QFile::exists(f.rig.journalPath()));
    }

    void withoutDesktopSettingsConnectsAndSaysWhere()
    {
        Fixture f;
        f.desktop.available = false;
        Run run(f.rig);
        f.connect(run);
        QCOMPARE(run.engine.status(), VpnStatus::connected);
        // The connect succeeds, yet lastError carries a message for the user: the proxy is not set
        // automatically here, followed by the HTTP and SOCKS addresses to enter by hand.
        QCOMPARE(run.engine.lastError().value_or(QString()),
            QStringLiteral("Системный прокси здесь не настраивается автоматически — укажите в программах прокси "
                           "127.0.0.1:10809 (HTTP) или 127.0.0.1:10808 (SOCKS)."));
        QVERIFY(f.desktop.sets.isEmpty());
        syncAwait(f.rig.clock, run.engine.disconnect());
        // Nothing was changed at the connect, so the disconnect has nothing to put back.
        QVERIFY(f.desktop.sets.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestLinuxEngine)
#include "tst_linux_engine.moc"
