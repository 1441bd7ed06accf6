/*
 * Checks the commands WindowsVpnEngine issues to switch the system proxy on and off, their order,
 * and the registry values left behind. The fixture's fake registry answers reg, and the rig's
 * runner records the calls. A Run is one client process; ended without a disconnect, it leaves the
 * journal and the proxy values for the next Run, whose cleanup or disconnect must bring back what
 * the user had. Two tests replace the answer for reg or tasklist after building the fixture and
 * before the engine makes its first call.
 */
#include "engine_rig.h"
#include "fake_registry.h"
#include "sync_await.h"
#include "vpn/windows_engine.h"

#include <QtTest>

// Lets FakeRunAnswer be a test data column. The macro has to stand outside any namespace.
Q_DECLARE_METATYPE(corvane::FakeRunAnswer)

using namespace corvane;
using namespace corvane::test;

namespace {

const QString key = FakeRegistry::key;
// Compared character by character with what the engine sends. The line breaks belong to the
// script: PowerShell accepts the closing "@ of a here-string only at the start of a line.
const QString winInetScript
    = QStringLiteral("Add-Type -Namespace Cv -Name Wi -MemberDefinition @\"\n"
                     "[DllImport(\"wininet.dll\", SetLastError=true)]\n"
                     "public static extern bool InternetSetOption(IntPtr h, int opt, IntPtr buf, int len);\n"
                     "\"@ ; [Cv.Wi]::InternetSetOption([IntPtr]::Zero,39,[IntPtr]::Zero,0) | Out-Null ; "
                     "[Cv.Wi]::InternetSetOption([IntPtr]::Zero,37,[IntPtr]::Zero,0) | Out-Null");

QStringList regAdd(const QString &name, const QString &type, const QString &data)
{
    return { "add", key, "/v", name, "/t", type, "/d", data, "/f" };
}
QStringList regQuery(const QString &name)
{
    return { "query", key, "/v", name };
}
const QStringList notify { "-NoProfile", "-NonInteractive", "-Command", winInetScript };

// One run of the client over the shared rig.
struct Run {
    explicit Run(EngineRig &rig)
        : engine(rig.context(), rig.parts(&network))
    {
    }
    FakeEngineNetwork *network = nullptr;
    WindowsVpnEngine engine;
};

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
        // Switching on does not write this value, but it is read for the journal with the other
        // three.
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
        // Indexes 2 to 5 are the queries and 6 to 9 the switch. The queries have to come first, or
        // the writes would replace the user's values before they are recorded, and WinInet is told
        // last so that it reads finished settings.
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
        // The number has to be compared as a whole: a test for text beginning with 0x1 would take
        // 0x10 for on.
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
        // Takes the place of the fixture's registry for reg, so that the exact spelling of the
        // number can be chosen.
        f.rig.runner.onProgram("reg", [shown, &f](const FakeProcessCall &call) {
            FakeRunAnswer answer;
            if (call.arguments == regQuery("ProxyEnable")) {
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
        // A proxy that is not on ends the cleanup after this one query, with nothing written and
        // WinInet not told.
        if (!switchedOff) {
            QCOMPARE(calls, QList<QStringList> { QStringList { "reg" } + regQuery("ProxyEnable") });
            return;
        }
        QCOMPARE(calls,
            QList<QStringList>({
                QStringList { "reg" } + regQuery("ProxyEnable"),
                QStringList { "reg" } + regQuery("ProxyServer"),
                QStringList { "reg" } + regAdd("ProxyEnable", "REG_DWORD", "0"),
                QStringList { "powershell" } + notify,
            }));
    }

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
        const auto before = f.registry.values;
        {
            Run run(f.rig);
            f.connect(run);
            // Shows that the user's server really was replaced, so the equality at the end comes
            // from putting it back.
            QCOMPARE(f.registry.values.value("ProxyServer").second, "127.0.0.1:10809");
            if (!crashInBetween)
                syncAwait(f.rig.clock, run.engine.disconnect());
        }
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
            Run first(f.rig);
            f.connect(first);
        }
        const auto from = f.rig.runner.calls.size();
        Run second(f.rig);
        // Reading the registry again here would record our own address as the user's. The existing
        // journal is kept instead, and the disconnect below restores from it.
        f.connect(second);
        // No journal queries this time: the same three values and one refresh.
        QCOMPARE(f.rig.runner.commandLines().mid(from).filter(QRegularExpression("^reg query")), QStringList());
        QCOMPARE(f.rig.runner.commandLines().mid(from).filter("powershell").size(), 1);
        syncAwait(f.rig.clock, second.engine.disconnect());
        QCOMPARE(f.registry.values, before);
    }

    void strayCoresAreEndedOnlyWhenListed_data()
    {
        QTest::addColumn<FakeRunAnswer>("tasklist");
        QTest::addColumn<bool>("powershell");
        QTest::addRow("no core running") << FakeRunAnswer { 0, "INFO: No tasks are running.\r\n", {}, false, false,
            0ms } << false;
        // The name may be listed in another case than asked for, so the match has to ignore case.
        QTest::addRow("a core running, upper case")
            << FakeRunAnswer { 0, "XRAY.EXE    4242 Console    1    20,000 K\r\n", {}, false, false, 0ms } << true;
        // With no list to go by, a stray core cannot be ruled out and the kill runs.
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
        // Picks processes by name and by corvane-xray.json in the command line, so an xray run
        // with another configuration is left alone.
        const QStringList kill { "powershell", "-NoProfile", "-NonInteractive", "-Command",
            "Get-CimInstance Win32_Process -Filter \"Name='xray.exe'\" | Where-Object { $_.CommandLine -like "
            "'*corvane-xray.json*' } | ForEach-Object { Stop-Process -Id $_.ProcessId -Force -ErrorAction "
            "SilentlyContinue }" };
        QCOMPARE(calls.contains(kill), powershell);
        if (powershell) {
            // indexOf() needs the expression to match the whole line, hence the .* at both ends.
            // Both lists begin with the first call, so their indexes can be compared. The kill
            // must come before the start, or it could end the new core too.
            const auto coreStart = f.rig.runner.commandLines().indexOf(QRegularExpression(".*xray\\.exe run -c .*"));
            QVERIFY(calls.indexOf(kill) < coreStart);
        }
    }
};

QTEST_GUILESS_MAIN(TestWindowsEngine)
#include "tst_windows_engine.moc"
