/*
 * Runs one PowerShell script through the process runner, awaits its result and passes the printed
 * JSON to the shared parsing and merging step. A run that hits the time limit becomes a Failure
 * instead of a partial list.
 */
#include "discovery/windows_program_discovery.h"

#include "common/failure.h"
#include "discovery/installed_apps_merge.h"
#include "vpn/system_tool.h"

namespace corvane {

namespace {

// Start-menu folders on a slow disk take a while to walk.
constexpr Millis kScriptLimit = 60s;

} // namespace

// Both halves print the same fields (exe, sys, title, name, lnk), which foundProgram reads by
// these names, so a rename must be made on both sides. Processes leave lnk empty, which lets a
// shortcut's name win in the merge. A shortcut whose target cannot be read gets an empty $t and is
// skipped, as are targets other than .exe files. The @( ) around each half keeps "+" a joining of
// lists even when a half holds one item or none.
QString WindowsProgramDiscovery::script()
{
    // Output is forced to UTF-8 so program names in any language survive
    // the console's code page.
    return QStringLiteral(
    "[Console]::OutputEncoding = [Text.Encoding]::UTF8\n"
    "$w = $env:WINDIR\n"
    "$procs = Get-Process | Where-Object { $_.Path } |\n"
    "  Select-Object @{n='exe';e={[System.IO.Path]::GetFileName($_.Path)}},\n"
    "                @{n='sys';e={$_.Path.StartsWith($w, [StringComparison]::OrdinalIgnoreCase)}},\n"
    "                @{n='title';e={$_.MainWindowTitle}},\n"
    "                @{n='name';e={$_.ProcessName}},\n"
    "                @{n='lnk';e={''}}\n"
    "# Установленные программы — ярлыки меню «Пуск» (общие и свои): так в списке\n"
    "# есть и то, что сейчас не запущено (банк-клиент, игра), как на телефоне.\n"
    "$sh = New-Object -ComObject WScript.Shell\n"
    "$dirs = @(\"$env:ProgramData\\Microsoft\\Windows\\Start Menu\\Programs\",\n"
    "          \"$env:APPDATA\\Microsoft\\Windows\\Start Menu\\Programs\")\n"
    "$links = Get-ChildItem $dirs -Recurse -Filter *.lnk -ErrorAction SilentlyContinue |\n"
    "  Where-Object { $_.BaseName -notmatch '(?i)uninstall|unins|удал|readme|help|справк' } |\n"
    "  ForEach-Object {\n"
    "    try { $t = $sh.CreateShortcut($_.FullName).TargetPath } catch { $t = '' }\n"
    "    if ($t -and $t.EndsWith('.exe', [StringComparison]::OrdinalIgnoreCase) -and\n"
    "        -not ([System.IO.Path]::GetFileName($t) -match '(?i)^unins')) {\n"
    "      [pscustomobject]@{ exe = [System.IO.Path]::GetFileName($t);\n"
    "        sys = $t.StartsWith($w, [StringComparison]::OrdinalIgnoreCase);\n"
    "        title = ''; name = $_.BaseName; lnk = $_.BaseName }\n"
    "    }\n"
    "  }\n"
    "@($procs) + @($links) | ConvertTo-Json -Compress\n");
}

QCoro::Task<QList<InstalledApp>> WindowsProgramDiscovery::loadInstalledApps()
{
    // -NoProfile keeps the user's profile scripts from adding their own output to the JSON;
    // -NonInteractive makes a prompt fail instead of waiting for an answer.
    QStringList arguments { QStringLiteral("-NoProfile"), QStringLiteral("-NonInteractive"),
        QStringLiteral("-Command"), script() };
    const ProcessResult result
        = co_await runSystemTool(m_runner, QStringLiteral("powershell"), std::move(arguments), kScriptLimit);
    // Cut off at the limit, the output is a fragment that may still parse.
    if (!result.finished)
        throw Failure(QStringLiteral("Программа «powershell» не успела ответить"));
    // Empty output gives an empty list; text that does not parse throws a Failure to whoever
    // awaits this task.
    co_return installedAppsFromJson(result.standardOutput);
}

} // namespace corvane
