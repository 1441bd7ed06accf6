# Registers (or with -Remove ends and deletes) the scheduled task
# "Corvane TUN": the elevated tunnel adapter the client starts on demand.
# Run by the setup program as administrator.
param(
    [string]$InstallDir,
    [switch]$Remove
)
$ErrorActionPreference = 'Stop'
$taskName = 'Corvane TUN'

$service = New-Object -ComObject Schedule.Service
$service.Connect()
$folder = $service.GetFolder('\')

if ($Remove) {
    try {
        $task = $folder.GetTask($taskName)
        $task.Stop(0)
        $folder.DeleteTask($taskName, 0)
    } catch {
        # Not registered: nothing to remove.
    }
    exit 0
}

if (-not $InstallDir) { throw 'Pass -InstallDir' }

$definition = $service.NewTask(0)
$definition.RegistrationInfo.Description = 'Corvane tunnel adapter: started by the Corvane client when it connects.'
$definition.Principal.UserId = 'S-1-5-18'          # LocalSystem
$definition.Principal.LogonType = 5                # TASK_LOGON_SERVICE_ACCOUNT
$definition.Principal.RunLevel = 1                 # TASK_RUNLEVEL_HIGHEST
$settings = $definition.Settings
$settings.AllowDemandStart = $true
$settings.DisallowStartIfOnBatteries = $false
$settings.StopIfGoingOnBatteries = $false
$settings.ExecutionTimeLimit = 'PT0S'              # runs as long as the client keeps "run"
$settings.MultipleInstances = 2                    # TASK_INSTANCES_IGNORE_NEW
$settings.Hidden = $true
# No trigger: it runs only when started.
$action = $definition.Actions.Create(0)            # TASK_ACTION_EXEC
$action.Path = Join-Path $env:SystemRoot 'System32\WindowsPowerShell\v1.0\powershell.exe'
$script = Join-Path $InstallDir 'sing-box\corvane-tun.ps1'
$action.Arguments = "-NoProfile -NonInteractive -ExecutionPolicy Bypass -WindowStyle Hidden -File `"$script`""
$action.WorkingDirectory = Join-Path $InstallDir 'sing-box'

# Administrators and the system may do everything with the task; every
# signed-in user may read and start it (a standard user's client starts it).
$access = 'D:(A;;FA;;;BA)(A;;FA;;;SY)(A;;GRGX;;;AU)'
$null = $folder.RegisterTaskDefinition($taskName, $definition, 6, 'S-1-5-18', $null, 5, $access)
