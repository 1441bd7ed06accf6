/*
 * Checks how the system proxy engine takes over the user's proxy settings and gives them back,
 * against a fake registry reached through recorded `reg` calls. Fixture stands for the computer,
 * with its registry and journal file, and Run for one start of the client on it, so dropping a Run
 * and making another plays a killed client and its next launch. A connect saves the old values in
 * a journal before it writes its own, and a disconnect or launch cleanup puts them back from
 * there. Most checks compare the registry with a copy taken beforehand, or the exact order of the
 * commands.
 */
#include "engine_rig.h"
#include "fake_registry.h"
#include "sync_await.h"
#include "vpn/proxy_journal.h"
#include "vpn/windows_vpn_engine.h"

#include <QtTest>

// Lets a whole fake answer be a column of test data. The macro specialises a Qt template, so it
// has to stand outside the namespaces and ahead of the first use.
Q_DECLARE_METATYPE(corvane::FakeRunAnswer)

using namespace corvane;
using namespace corvane::test;

namespace {

// Taken from the fake, so the expected commands name the same key that it serves.
const QString key = FakeRegistry::key;
// Compared as one whole argument, so every space and line break counts. The break before the
// closing `"@` is also needed by PowerShell, which accepts that mark only at the start of a line.
const QString winInetScript
    = QStringLiteral("Add-Type -Namespace Cv -Name Wi -MemberDefinition @\"\n"
                     "[DllImport(\"wininet.dll\", SetLastError=true)]\n"
                     "public static extern bool InternetSetOption(IntPtr h, int opt, IntPtr buf, int len);\n"
                     "\"@ ; [Cv.Wi]::InternetSetOption([IntPtr]::Zero,39,[IntPtr]::Zero,0) | Out-Null ; "
                     "[Cv.Wi]::InternetSetOption([IntPtr]::Zero,37,[IntPtr]::Zero,0) | Out-Null");

// Arguments only, without the program; the tests put "reg" in front. The /f keeps reg from asking
// before it overwrites a value.
QStringList regAdd(const QString &name, const QString &type, const QString &data)
{
    return { "add", key, "/v", name, "/t", type, "/d", data, "/f" };
}
// Used both to state expected calls and, in a handler below, to recognise the call being answered.
QStringList regQuery(const QString &name)
{
    return { "query", key, "/v", name };
}
const QStringList notify { "-NoProfile", "-NonInteractive", "-Command", winInetScript };

// One run of the client over the shared rig.
struct Run {
    // The code page tells the engine how to read what reg prints. Only the test with non-ASCII
    // values passes another one than UTF-8.
    explicit Run(EngineRig &rig, unsigned codePage = utf8CodePage)
        : engine(rig.context(), rig.parts(&network), codePage)
    {
    }
    FakeEngineNetwork *network = nullptr;
    WindowsVpnEngine engine;
};

// Holds what outlives a client. A Run refers to the rig in here, so it has to be created after the
// Fixture and destroyed before it.
struct Fixture {
    Fixture()
    {
        rig.placeCore(QStringLiteral("xray.exe"));
        registry.serve(rig.runner);
    }
    void connect(Run &run) { syncAwait(rig.clock, run.engine.connect(QStringLiteral("vless://server"), false, {})); }
    // Program and arguments of every call made since `from`.
    QList<QStringList> callsFrom(qsizetype from) const
    {
        QList<QStringList> calls;
        for (const auto &call : rig.runner.calls.mid(from))
            calls << (QStringList { call.program } + call.arguments);
        return calls;
    }
    void setUserProxy()
    {
        registry.values["ProxyEnable"] = { "REG_DWORD", "1" };
        registry.values["ProxyServer"] = { "REG_SZ", "proxy.corp.test:3128" };
        registry.values["ProxyOverride"] = { "REG_SZ", "*.corp.test;<local>" };
        registry.values["AutoConfigURL"] = { "REG_SZ", "http://wpad.corp.test/proxy.pac" };
    }

    EngineRig rig;
    FakeRegistry registry;
};

} // namespace

class TestWindowsEngine : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void switchingOnWritesTheThreeValuesThenTellsWinInet()
    {
        Fixture f;
        Run run(f.rig);
        f.connect(run);
        const auto calls = f.callsFrom(0);
        // tasklist, the core, the four journal queries, then the switch.
        QCOMPARE(calls.size(), 1 + 1 + 4 + 4);
        QCOMPARE(calls.mid(6),
            QList<QStringList>({
                QStringList { "reg" } + regAdd("ProxyEnable", "REG_DWORD", "1"),
                QStringList { "reg" } + regAdd("ProxyServer", "REG_SZ", "127.0.0.1:10809"),
                QStringList { "reg" }
                    + regAdd("ProxyOverride", "REG_SZ", "localhost;127.*;10.*;172.16.*;192.168.*;<local>"),
                QStringList { "powershell" } + notify,
            }));
        QCOMPARE(calls[2], QStringList { "reg" } + regQuery("ProxyEnable"));
        QCOMPARE(calls[5], QStringList { "reg" } + regQuery("AutoConfigURL"));
    }

    void switchingOffAsksWhetherTheProxyIsOn_data()
    {
        QTest::addColumn<QByteArray>("shown");
        QTest::addColumn<bool>("switchedOff");
        QTest::addRow("0x1") << QByteArray("0x1") << true;
        QTest::addRow("0x00000001, leading zeros") << QByteArray("0x00000001") << true;
        // Guards against matching only the start of the text: "0x10" begins with "0x1" but is
        // another number.
        QTest::addRow("0x10 is 16, not on") << QByteArray("0x10") << false;
        QTest::addRow("0x0") << QByteArray("0x0") << false;
        QTest::addRow("value missing") << QByteArray() << false;
    }
    void switchingOffAsksWhetherTheProxyIsOn()
    {
        QFETCH(QByteArray, shown);
        QFETCH(bool, switchedOff);
        Fixture f;
        f.registry.values["ProxyServer"] = { "REG_SZ", "127.0.0.1:10809" };
        // Registered after the fixture's registry, to answer reg in its place with the exact text
        // of the row. It stores nothing, so this test judges by the calls alone.
        f.rig.runner.onProgram("reg", [shown, &f](const FakeProcessCall &call) {
            FakeRunAnswer answer;
            if (call.arguments == regQuery("ProxyEnable")) {
                // reg ends with 1 when the value does not exist; an empty `shown` stands for that.
                answer.exitCode = shown.isEmpty() ? 1 : 0;
                if (!shown.isEmpty())
                    answer.standardOutput
                        = "\r\nHKEY_CURRENT_USER\\...\r\n    ProxyEnable    REG_DWORD    " + shown + "\r\n";
            } else if (call.arguments == regQuery("ProxyServer")) {
                answer.standardOutput = "    ProxyServer    REG_SZ    127.0.0.1:10809\r\n";
            }
            return answer;
        });
        Run run(f.rig);
        syncAwait(f.rig.clock, run.engine.cleanupAtLaunch());
        const auto calls = f.callsFrom(0);
        // If the proxy is not on, one query must be the end of it: no look at the server, no write
        // and no refresh.
        if (!switchedOff) {
            QCOMPARE(calls, QList<QStringList> { QStringList { "reg" } + regQuery("ProxyEnable") });
            return;
        }
        // There is no journal here, so the server is checked before anything is written. Only the
        // on switch is changed; the address itself stays.
        QCOMPARE(calls,
            QList<QStringList>({
                QStringList { "reg" } + regQuery("ProxyEnable"),
                QStringList { "reg" } + regQuery("ProxyServer"),
                QStringList { "reg" } + regAdd("ProxyEnable", "REG_DWORD", "0"),
                QStringList { "powershell" } + notify,
            }));
    }

    // The proxy is on but its server is not the client's, so without a journal there is no ground
    // to touch it.
    void usersOwnProxyWithoutJournalIsKept()
    {
        Fixture f;
        f.setUserProxy();
        const auto before = f.registry.values;
        Run run(f.rig);
        syncAwait(f.rig.clock, run.engine.cleanupAtLaunch());
        QCOMPARE(f.registry.values, before);
        QVERIFY(f.rig.runner.commandLines().filter("powershell").isEmpty());
    }

    void journalPutsTheUsersSettingsBack_data()
    {
        QTest::addColumn<bool>("userProxy");
        QTest::addColumn<bool>("crashInBetween");
        QTest::addRow("nothing set before: values removed again") << false << false;
        QTest::addRow("own proxy and PAC, clean disconnect") << true << false;
        QTest::addRow("own proxy and PAC, client killed, next launch cleans up") << true << true;
    }
    void journalPutsTheUsersSettingsBack()
    {
        QFETCH(bool, userProxy);
        QFETCH(bool, crashInBetween);
        Fixture f;
        if (userProxy)
            f.setUserProxy();
        // The whole map is compared at the end, so a value that did not exist before must be
        // removed again, not just emptied or switched off.
        const auto before = f.registry.values;
        {
            Run run(f.rig);
            f.connect(run);
            // Shows that the settings really were replaced. Without this, a connect that wrote
            // nothing would pass the final comparison too.
            QCOMPARE(f.registry.values.value("ProxyServer").second, "127.0.0.1:10809");
            if (!crashInBetween)
                syncAwait(f.rig.clock, run.engine.disconnect());
        }
        // The first Run has gone out of scope without a disconnect, so the journal on disk is all
        // that the next client has to go by.
        if (crashInBetween) {
            Run next(f.rig);
            syncAwait(f.rig.clock, next.engine.cleanupAtLaunch());
        }
        QCOMPARE(f.registry.values, before);
        QCOMPARE(f.callsFrom(0).last(), QStringList { "powershell" } + notify);
    }

    void switchingOnTwiceKeepsTheFirstJournal()
    {
        Fixture f;
        f.setUserProxy();
        const auto before = f.registry.values;
        {
            // Dropped without a disconnect, which leaves both the journal and the client's own
            // proxy values for the second Run.
            Run first(f.rig);
            f.connect(first);
        }
        const auto from = f.rig.runner.calls.size();
        Run second(f.rig);
        f.connect(second);
        // No journal queries this time: the same three values and one refresh.
        QCOMPARE(f.rig.runner.commandLines().mid(from).filter(QRegularExpression("^reg query")), QStringList());
        QCOMPARE(f.rig.runner.commandLines().mid(from).filter("powershell").size(), 1);
        syncAwait(f.rig.clock, second.engine.disconnect());
        QCOMPARE(f.registry.values, before);
    }

    void unusableJournalIsSetAsideAndOnlyOurProxyCleared_data()
    {
        QTest::addColumn<QByteArray>("journal");
        QTest::addColumn<QString>("server");
        QTest::addColumn<QString>("enableAfter");
        // With this server the cleanup may switch the proxy off even without a usable journal;
        // with any other it has to leave it on.
        const QString ours = "127.0.0.1:10809";
        QTest::addRow("empty object, our proxy: cleared") << QByteArray("{}") << ours << "0";
        QTest::addRow("no entries, our proxy: cleared") << QByteArray(R"({"registry":[]})") << ours << "0";
        QTest::addRow("entries not a list, our proxy: cleared")
            << QByteArray(R"({"registry":"ProxyEnable"})") << ours << "0";
        QTest::addRow("only values we never save, our proxy: cleared")
            << QByteArray(R"({"registry":[{"name":"ProxyBypass","type":"REG_SZ","data":"x"}]})") << ours << "0";
        // Valid JSON with a known name is not enough: the type is a number here, so the entry
        // cannot be put back.
        QTest::addRow("a type that is no text, our proxy: cleared")
            << QByteArray(R"({"registry":[{"name":"ProxyEnable","type":1,"data":"0"}]})") << ours << "0";
        QTest::addRow("empty object, the user's own proxy: kept") << QByteArray("{}") << "proxy.corp.test:3128"
                                                                  << "1";
    }
    void unusableJournalIsSetAsideAndOnlyOurProxyCleared()
    {
        QFETCH(QByteArray, journal);
        QFETCH(QString, server);
        QFETCH(QString, enableAfter);
        Fixture f;
        f.registry.values["ProxyEnable"] = { "REG_DWORD", "1" };
        f.registry.values["ProxyServer"] = { "REG_SZ", server };
        f.rig.writeJournal(journal);
        Run run(f.rig);
        syncAwait(f.rig.clock, run.engine.cleanupAtLaunch());
        // Compares type and data together, so the value has to remain a REG_DWORD when its data
        // becomes 0.
        QCOMPARE(f.registry.values.value("ProxyEnable"), qMakePair(QString("REG_DWORD"), enableAfter));
        QCOMPARE(f.registry.values.value("ProxyServer").second, server);
        QVERIFY(!QFile::exists(f.rig.journalPath()));
        // The journal is renamed, not deleted. Exactly one copy must be left, with the same bytes,
        // and the old name must be free for the next connect.
        const auto aside = QDir(f.rig.paths.appDataDir).entryList({ "system-proxy-journal.json.broken-*" });
        QCOMPARE(aside.size(), 1);
        QFile kept(QDir(f.rig.paths.appDataDir).filePath(aside.first()));
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), journal);
    }

    void unreadValueStopsTheSwitchOn_data()
    {
        QTest::addColumn<QString>("run");
        QTest::addColumn<FakeRunAnswer>("answer");
        FakeRunAnswer timedOut;
        // Has to be longer than the engine waits for one reg run, or this would be a slow success
        // and not a timeout.
        timedOut.delay = 31s;
        FakeRunAnswer crashed;
        crashed.crashed = true;
        FakeRunAnswer unreadable;
        // Exit code 0 with only the key line. Taking this for a missing value would make the later
        // put-back delete a setting that the user has.
        unreadable.standardOutput = "\r\nHKEY_CURRENT_USER\\...\r\n";
        QTest::addRow("ProxyServer times out") << "query ProxyServer" << timedOut;
        QTest::addRow("ProxyOverride crashes") << "query ProxyOverride" << crashed;
        QTest::addRow("AutoConfigURL succeeds without printing it") << "query AutoConfigURL" << unreadable;
    }
    void unreadValueStopsTheSwitchOn()
    {
        QFETCH(QString, run);
        QFETCH(FakeRunAnswer, answer);
        Fixture f;
        f.setUserProxy();
        // Faults are keyed by the verb and the value name, as in "query ProxyServer"; other reg
        // calls are answered as usual.
        f.registry.faults[run] = answer;
        const auto before = f.registry.values;
        Run client(f.rig);
        QCOMPARE(f.rig.failureOf(client.engine.connect(QStringLiteral("vless://server"), false, {})),
            ProxyJournal::settingsUnreadable);
        QCOMPARE(client.engine.status(), VpnStatus::disconnected);
        // A journal with some values missing would be worse than none, because a later cleanup
        // would trust it. AutoConfigURL is read last, so its row shows that three good reads are
        // not enough either.
        QVERIFY(!QFile::exists(f.rig.journalPath()));
        // Nothing was written, so the failed connect has nothing to undo.
        QCOMPARE(f.rig.runner.commandLines().filter(QRegularExpression("^reg (add|delete) ")), QStringList());
        QCOMPARE(f.registry.values, before);
    }

    void failedPutBackKeepsTheJournalForTheNextLaunch_data()
    {
        QTest::addColumn<bool>("userProxy");
        QTest::addColumn<QString>("run");
        QTest::addColumn<FakeRunAnswer>("answer");
        FakeRunAnswer refused;
        refused.exitCode = 1;
        FakeRunAnswer timedOut;
        timedOut.delay = 31s;
        FakeRunAnswer crashed;
        crashed.crashed = true;
        QTest::addRow("own proxy, ProxyServer refused") << true << "add ProxyServer" << refused;
        QTest::addRow("own proxy, ProxyOverride times out") << true << "add ProxyOverride" << timedOut;
        QTest::addRow("nothing set before, removing ProxyEnable crashes") << false << "delete ProxyEnable" << crashed;
    }
    void failedPutBackKeepsTheJournalForTheNextLaunch()
    {
        QFETCH(bool, userProxy);
        QFETCH(QString, run);
        QFETCH(FakeRunAnswer, answer);
        Fixture f;
        if (userProxy)
            f.setUserProxy();
        const auto before = f.registry.values;
        {
            Run client(f.rig);
            f.connect(client);
            // Set only after the connect, because switching on runs "add ProxyServer" too and
            // would meet the fault there.
            f.registry.faults[run] = answer;
            // Has to be announced before the disconnect prints it, and the test fails if the
            // warning never comes. section(' ', 1) drops the verb: "add ProxyServer" gives
            // "ProxyServer".
            QTest::ignoreMessage(QtWarningMsg,
                QRegularExpression("^reg could not put back " + run.section(' ', 1) + " - the journal stays"));
            // The failure is reported, yet the engine still ends up disconnected. The journal must
            // stay, as it holds the only record of the user's values.
            QCOMPARE(f.rig.failureOf(client.engine.disconnect()), ProxyJournal::settingsNotPutBack);
            QCOMPARE(client.engine.status(), VpnStatus::disconnected);
            QVERIFY(QFile::exists(f.rig.journalPath()));
        }
        // With reg working again, the next launch has to finish the job from the kept journal and
        // only then remove it.
        f.registry.faults.clear();
        Run next(f.rig);
        syncAwait(f.rig.clock, next.engine.cleanupAtLaunch());
        QCOMPARE(f.registry.values, before);
        QVERIFY(!QFile::exists(f.rig.journalPath()));
    }

    void nonAsciiValuesComeBackIntact_data()
    {
        QTest::addColumn<QByteArray>("encoding");
        QTest::addColumn<unsigned>("codePage");
        QTest::addColumn<QString>("override");
        QTest::addColumn<QString>("pac");
        // In each row the encoding is what the fake writes and the number is what the engine is
        // told, so the two must name the same page. The letters must exist in that page: Ø is in
        // 850, for example, but not in 437.
        QTest::addRow("Russian console, 866") << QByteArray("IBM866") << 866u << "*.корп.рф;<local>"
                                              << "http://прокси.корп.рф/Ёлка.pac";
        QTest::addRow("US console, 437") << QByteArray("IBM437") << 437u << "*.café.test;<local>"
                                         << "http://wpad.café.test/ñ.pac";
        QTest::addRow("Western European console, 850") << QByteArray("IBM850") << 850u << "*.größe.test;<local>"
                                                       << "http://wpad.größe.test/Ø.pac";
    }
    void nonAsciiValuesComeBackIntact()
    {
        QFETCH(QByteArray, encoding);
        QFETCH(unsigned, codePage);
        QFETCH(QString, override);
        QFETCH(QString, pac);
        // Which encodings can be found by name depends on how Qt was built, so a missing one skips
        // the row instead of failing it.
        if (!QStringEncoder(encoding.constData()).isValid())
            QSKIP("this Qt cannot write that code page");
        Fixture f;
        f.setUserProxy();
        f.registry.values["ProxyOverride"] = { "REG_SZ", override };
        f.registry.values["AutoConfigURL"] = { "REG_SZ", pac };
        f.registry.encoding = encoding;
        const auto before = f.registry.values;
        Run run(f.rig, codePage);
        f.connect(run);
        // The user's text is out of the registry at this point, so what comes back below can only
        // have come through the journal.
        QCOMPARE(f.registry.values.value("ProxyOverride").second, "localhost;127.*;10.*;172.16.*;192.168.*;<local>");
        syncAwait(f.rig.clock, run.engine.disconnect());
        QCOMPARE(f.registry.values, before);
    }

    void abandonedConnectSwitchesNothingOn()
    {
        Fixture f;
        // With 1 s for each reg call, the second read runs from 1 s to 2 s and the request comes
        // at 1.5 s. The look at ProxyEnable then ends at 3 s, 1.5 s after the request. Reading the
        // other two values first would make it 3.5 s, over the limit of 2 s.
        f.registry.takes = 1s;
        Run run(f.rig);
        qint64 askedAt = -1;
        qint64 doneAt = -1;
        // The switch-on is reading the second of the four values then.
        f.rig.clock.schedule(1500ms, 0ms, [&] {
            askedAt = f.rig.clock.now();
            run.engine.abandonConnect();
            [](Run &client, FakeClock &clock, qint64 &done) -> QCoro::Task<> {
                co_await client.engine.disconnect();
                done = clock.now();
            }(run, f.rig.clock, doneAt);
        });
        QVERIFY(!f.rig.failureOf(run.engine.connect(QStringLiteral("vless://server"), false, {})).isEmpty());
        f.rig.clock.runUntilIdle();
        // Neither add nor delete: the abandoned connect wrote nothing, and the disconnect found no
        // proxy to switch off.
        QCOMPARE(f.rig.runner.commandLines().filter(QRegularExpression("^reg (add|delete) ")), QStringList());
        QVERIFY(!QFile::exists(f.rig.journalPath()));
        // The read under way, then the switch-off's own look at ProxyEnable.
        QVERIFY2(doneAt >= 0 && doneAt - askedAt <= 2000, qPrintable(QString::number(doneAt - askedAt)));
        QCOMPARE(run.engine.status(), VpnStatus::disconnected);
    }

    void strayCoresAreEndedOnlyWhenListed_data()
    {
        QTest::addColumn<FakeRunAnswer>("tasklist");
        QTest::addColumn<bool>("powershell");
        QTest::addRow("no core running") << FakeRunAnswer { 0, "INFO: No tasks are running.\r\n", {}, false, false,
            0ms } << false;
        // Windows file names ignore case, so the listing has to be searched without regard to it.
        QTest::addRow("a core running, upper case")
            << FakeRunAnswer { 0, "XRAY.EXE    4242 Console    1    20,000 K\r\n", {}, false, false, 0ms } << true;
        // When the question itself fails, a core might be running, so the clean-up runs to be
        // sure.
        QTest::addRow("tasklist cannot start") << FakeRunAnswer { 0, {}, {}, true, false, 0ms } << true;
    }
    void strayCoresAreEndedOnlyWhenListed()
    {
        QFETCH(FakeRunAnswer, tasklist);
        QFETCH(bool, powershell);
        Fixture f;
        f.rig.runner.onProgram("tasklist", [tasklist](const FakeProcessCall &) { return tasklist; });
        Run run(f.rig);
        f.connect(run);
        const auto calls = f.callsFrom(0);
        QCOMPARE(calls.first(), QStringList({ "tasklist", "/fi", "imagename eq xray.exe", "/nh" }));
        // Selects by command line as well as by name, so a core that another program started with
        // its own config is left alone.
        const QStringList kill { "powershell", "-NoProfile", "-NonInteractive", "-Command",
            "Get-CimInstance Win32_Process -Filter \"Name='xray.exe'\" | Where-Object { $_.CommandLine -like "
            "'*corvane-xray.json*' } | ForEach-Object { Stop-Process -Id $_.ProcessId -Force -ErrorAction "
            "SilentlyContinue }" };
        QCOMPARE(calls.contains(kill), powershell);
        if (powershell) {
            // indexOf with an expression needs the whole entry to match, hence the `.*` at both
            // ends.
            const auto coreStart = f.rig.runner.commandLines().indexOf(QRegularExpression(".*xray\\.exe run -c .*"));
            // The order matters because a new core would fit the same filter and be ended too. If
            // the core was never started its index is -1, and this check fails as it should.
            QVERIFY(calls.indexOf(kill) < coreStart);
        }
    }
};

QTEST_GUILESS_MAIN(TestWindowsEngine)
#include "tst_windows_vpn_engine.moc"
