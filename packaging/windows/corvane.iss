; The Windows setup program (Inno Setup 6). Built by the Windows workflow
; (.github/workflows/windows.yml) from a staging folder that holds the
; deployed client:
;
;   iscc /DVersionName=0.1.0 /DBuildNumber=42 /DStage=C:\stage /DOutput=C:\out corvane.iss
;
; The stage holds corvane.exe, app.dll, corvane-tool.exe, corvane.ico, Qt's
; runtime as windeployqt lays it out, the folder "xray" (xray.exe with
; geoip.dat and geosite.dat) and the folder "sing-box" (sing-box.exe and
; corvane-tun.ps1). Signing: add /DSign and /Ssigntool=... (see docs/windows.md).
;
; The client's self-update runs this program with /SILENT /SUPPRESSMSGBOXES
; /NORESTART: Inno Setup's own switches, so the update installs without a
; question, without message boxes and without restarting the machine.

#ifndef VersionName
  #error Pass /DVersionName=<x.y.z>
#endif
#ifndef BuildNumber
  #error Pass /DBuildNumber=<n>
#endif
#ifndef Stage
  #error Pass /DStage=<folder with the deployed client>
#endif
#ifndef Output
  #define Output "."
#endif

#define TaskName "Corvane TUN"

[Setup]
AppId={{6E0C2F7A-3B1D-4C52-9A8E-2D4F7B91C3A5}
AppName=Corvane
AppVersion={#VersionName}
AppVerName=Corvane {#VersionName}
AppPublisher=Corvane
VersionInfoVersion={#VersionName}.{#BuildNumber}
DefaultDirName={autopf}\Corvane
DisableProgramGroupPage=yes
DisableDirPage=auto
PrivilegesRequired=admin
ArchitecturesAllowed=x64compatible
ArchitecturesInstallIn64BitMode=x64compatible
OutputDir={#Output}
OutputBaseFilename=corvane-setup-{#VersionName}.{#BuildNumber}
SetupIconFile={#Stage}\corvane.ico
UninstallDisplayIcon={app}\corvane.exe
Compression=lzma2/max
SolidCompression=yes
WizardStyle=modern
; A running client is asked to close (the Restart Manager closes its window,
; and closing the window takes the tunnel down) before its files are replaced.
CloseApplications=yes
RestartApplications=no
#ifdef Sign
SignTool=signtool
SignedUninstaller=yes
#endif

[Languages]
Name: "ru"; MessagesFile: "compiler:Languages\Russian.isl"

[Tasks]
Name: "desktopicon"; Description: "{cm:CreateDesktopIcon}"; GroupDescription: "{cm:AdditionalIcons}"

[Files]
Source: "{#Stage}\*"; DestDir: "{app}"; Flags: ignoreversion recursesubdirs createallsubdirs
Source: "corvane-tun.ps1"; DestDir: "{app}\sing-box"; Flags: ignoreversion
Source: "tun-task.ps1"; DestDir: "{app}\sing-box"; Flags: ignoreversion

[Dirs]
; The shared folder of the client and the tunnel task. The client replaces
; its files atomically (a temporary file renamed over the old one), which
; needs the right to delete files another account made: Users get modify
; rights, inherited by the files.
Name: "{commonappdata}\Corvane\user"; Permissions: users-modify
; The task's own files (its sing-box configuration): not the users'.
Name: "{commonappdata}\Corvane\tun"; Permissions: admins-full system-full

[Icons]
Name: "{autoprograms}\Corvane"; Filename: "{app}\corvane.exe"
Name: "{autodesktop}\Corvane"; Filename: "{app}\corvane.exe"; Tasks: desktopicon

[Run]
; The tunnel task "Corvane TUN": runs elevated, only when started (the client
; runs "schtasks /run /tn "Corvane TUN""), and may be started by every
; signed-in user. Registered again by every install, so it names this folder.
Filename: "{sys}\WindowsPowerShell\v1.0\powershell.exe"; \
    Parameters: "-NoProfile -NonInteractive -ExecutionPolicy Bypass -File ""{app}\sing-box\tun-task.ps1"" -InstallDir ""{app}"""; \
    Flags: runhidden waituntilterminated; StatusMsg: "Регистрация службы туннеля…"
Filename: "{app}\corvane.exe"; Description: "{cm:LaunchProgram,Corvane}"; Flags: nowait postinstall skipifsilent

[UninstallRun]
; A running client is closed by the uninstaller's Restart Manager step, and
; closing it takes its tunnel down. What a killed client left behind is put
; right here by the client's own clean-up: its core is ended and the user's
; proxy put back from the journal.
Filename: "{app}\corvane-tool.exe"; Parameters: "cleanup"; Flags: runhidden waituntilterminated; RunOnceId: "Cleanup"
Filename: "{sys}\WindowsPowerShell\v1.0\powershell.exe"; \
    Parameters: "-NoProfile -NonInteractive -ExecutionPolicy Bypass -File ""{app}\sing-box\tun-task.ps1"" -Remove"; \
    Flags: runhidden waituntilterminated; RunOnceId: "RemoveTask"

[UninstallDelete]
Type: filesandordirs; Name: "{commonappdata}\Corvane\tun"
