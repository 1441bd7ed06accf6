/*
 * Runs the Windows discovery against a fake process runner, so no PowerShell is needed. Each test
 * queues one prepared answer, creates the discovery on that runner and waits for the list through
 * syncAwait with the fake clock the runner also uses. The first test checks both ends, the exact
 * command line sent and the list made from the answer; the second checks that a run which cannot
 * start or takes too long ends in Failure.
 */
#include "common/failure.h"
#include "discovery/windows_program_discovery.h"
#include "fake_clock.h"
#include "fake_process_runner.h"
#include "sync_await.h"

#include <QTest>

using namespace corvane;
using namespace corvane::test;

namespace {

// The script exactly as PowerShell must get it, written out independently.
const QStringList kScriptLines {
    R"([Console]::OutputEncoding = [Text.Encoding]::UTF8)",
    R"($w = $env:WINDIR)",
    R"($procs = Get-Process | Where-Object { $_.Path } |)",
    R"(  Select-Object @{n='exe';e={[System.IO.Path]::GetFileName($_.Path)}},)",
    R"(                @{n='sys';e={$_.Path.StartsWith($w, [StringComparison]::OrdinalIgnoreCase)}},)",
    R"(                @{n='title';e={$_.MainWindowTitle}},)",
    R"(                @{n='name';e={$_.ProcessName}},)",
    R"(                @{n='lnk';e={''}})",
    R"(# Установленные программы — ярлыки меню «Пуск» (общие и свои): так в списке)",
    R"(# есть и то, что сейчас не запущено (банк-клиент, игра), как на телефоне.)",
    R"($sh = New-Object -ComObject WScript.Shell)",
    R"($dirs = @("$env:ProgramData\Microsoft\Windows\Start Menu\Programs",)",
    R"(          "$env:APPDATA\Microsoft\Windows\Start Menu\Programs"))",
    R"($links = Get-ChildItem $dirs -Recurse -Filter *.lnk -ErrorAction SilentlyContinue |)",
    R"(  Where-Object { $_.BaseName -notmatch '(?i)uninstall|unins|удал|readme|help|справк' } |)",
    R"(  ForEach-Object {)",
    R"(    try { $t = $sh.CreateShortcut($_.FullName).TargetPath } catch { $t = '' })",
    R"(    if ($t -and $t.EndsWith('.exe', [StringComparison]::OrdinalIgnoreCase) -and)",
    R"(        -not ([System.IO.Path]::GetFileName($t) -match '(?i)^unins')) {)",
    R"(      [pscustomobject]@{ exe = [System.IO.Path]::GetFileName($t);)",
    R"(        sys = $t.StartsWith($w, [StringComparison]::OrdinalIgnoreCase);)",
    R"(        title = ''; name = $_.BaseName; lnk = $_.BaseName })",
    R"(    })",
    R"(  })",
    R"(@($procs) + @($links) | ConvertTo-Json -Compress)",
};

} // namespace

// The Windows discovery: one PowerShell run with the script as its one
// argument, its UTF-8 output merged.
class WindowsProgramDiscoveryTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void runsTheScriptAndMergesWhatItPrints()
    {
        FakeClock clock;
        FakeProcessRunner runner(clock);
        FakeRunAnswer answer;
        // Cyrillic text as UTF-8 bytes shows that the output is decoded as UTF-8, the encoding the
        // script sets for the console in its first line.
        answer.standardOutput = QStringLiteral(R"([{"exe":"банк.exe","sys":false,"title":"","name":"банк","lnk":"Банк"}])").toUtf8();
        runner.queueAnswer(answer);
        // Declared after the runner it uses, so it is destroyed before it.
        WindowsProgramDiscovery discovery(runner);

        const auto apps = syncAwait(clock, discovery.loadInstalledApps());
        // The label takes the shortcut's spelling with the capital letter, not the process name.
        // The last value, false, says it is not a system program.
        QCOMPARE(apps, (QList<InstalledApp> { { "банк.exe", "Банк (банк.exe)", false } }));
        // Checked before calls[0] is read, because a failed QCOMPARE leaves the test and so keeps
        // the index in range.
        QCOMPARE(runner.calls.size(), 1);
        QCOMPARE(runner.calls[0].program, "powershell");
        // The whole script is one argument, its lines joined by line feeds with one more at the
        // end. The comparison is exact, so any edit to the script, even to its indentation or its
        // Russian comments, must be repeated in kScriptLines.
        QCOMPARE(runner.calls[0].arguments,
            (QStringList { "-NoProfile", "-NonInteractive", "-Command", kScriptLines.join('\n') + '\n' }));
    }

    void aMissingOrSlowPowerShellFails_data()
    {
        QTest::addColumn<bool>("couldNotStart");
        QTest::addColumn<int>("delaySeconds");
        QTest::addRow("not installed") << true << 0;
        // The answer would come after 600 seconds, and the failure expected here means the
        // discovery gives up on so long a run.
        QTest::addRow("past its time limit") << false << 600;
    }

    void aMissingOrSlowPowerShellFails()
    {
        QFETCH(bool, couldNotStart);
        QFETCH(int, delaySeconds);
        FakeClock clock;
        FakeProcessRunner runner(clock);
        FakeRunAnswer answer;
        // This is well-formed output, so the failure has to come from the run itself and not from
        // reading the JSON.
        answer.standardOutput = "[]";
        answer.couldNotStart = couldNotStart;
        answer.delay = std::chrono::seconds(delaySeconds);
        runner.queueAnswer(answer);
        WindowsProgramDiscovery discovery(runner);
        // The wait of 700 seconds is longer than the 600-second delay, so it leaves room for the
        // late answer.
        QVERIFY_THROWS_EXCEPTION(Failure, syncAwait(clock, discovery.loadInstalledApps(), 700s));
    }
};

QTEST_GUILESS_MAIN(WindowsProgramDiscoveryTest)
#include "tst_windows_program_discovery.moc"
