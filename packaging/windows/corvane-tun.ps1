# The tunnel adapter behind the scheduled task "Corvane TUN", run as
# LocalSystem. The client, running as the user, writes "apps.json",
# "servers.json" and "run" into %ProgramData%\Corvane\user and starts the
# task; this script brings up a sing-box tunnel adapter that captures the
# machine's traffic and hands it to the client's core (SOCKS on
# 127.0.0.1:10808), leaving the picked programs, the core itself and the VPN
# server's addresses outside. It runs while "run" exists and ends when "stop"
# is created.
#
# The shared folder is writable by every user, so what is read from it is
# only data: program file names and IP addresses, each checked, written into
# a configuration kept in a folder only administrators and the system can
# change.
$ErrorActionPreference = 'Stop'

$shared = Join-Path $env:ProgramData 'Corvane\user'
$own = Join-Path $env:ProgramData 'Corvane\tun'
$singBox = Join-Path $PSScriptRoot 'sing-box.exe'
$runFile = Join-Path $shared 'run'
$stopFile = Join-Path $shared 'stop'

function Read-List([string]$name) {
    $path = Join-Path $shared $name
    if (-not (Test-Path -LiteralPath $path -PathType Leaf)) { return @() }
    try {
        $items = Get-Content -LiteralPath $path -Raw -Encoding UTF8 | ConvertFrom-Json
    } catch {
        return @()
    }
    return @($items | Where-Object { $_ -is [string] })
}

# File names only ("Telegram.exe"): no folders, no wildcards.
$apps = @(Read-List 'apps.json' | Where-Object { $_ -match '^[^\\/:*?"<>|]{1,255}$' } | Select-Object -Unique)
$servers = @(Read-List 'servers.json' | ForEach-Object {
        $address = $null
        if ([System.Net.IPAddress]::TryParse($_, [ref]$address)) {
            if ($address.AddressFamily -eq 'InterNetworkV6') { "$address/128" } else { "$address/32" }
        }
    } | Select-Object -Unique)

$bypass = @('xray.exe', 'sing-box.exe') + $apps
$rules = @(
    @{ process_name = $bypass; outbound = 'direct' },
    @{ ip_is_private = $true; outbound = 'direct' }
)
if ($servers.Count -gt 0) { $rules += @{ ip_cidr = $servers; outbound = 'direct' } }

$config = @{
    log       = @{ level = 'warn'; output = (Join-Path $own 'sing-box.log') }
    inbounds  = @(@{
            type           = 'tun'
            tag            = 'tun-in'
            interface_name = 'Corvane'
            address        = @('172.19.0.1/30', 'fdfe:dcba:9876::1/126')
            auto_route     = $true
            strict_route   = $true
            stack          = 'system'
        })
    outbounds = @(
        @{ type = 'socks'; tag = 'core'; server = '127.0.0.1'; server_port = 10808; version = '5' },
        @{ type = 'direct'; tag = 'direct' }
    )
    route     = @{ auto_detect_interface = $true; rules = $rules; final = 'core' }
}

New-Item -ItemType Directory -Force -Path $own | Out-Null
$configPath = Join-Path $own 'config.json'
[System.IO.File]::WriteAllText($configPath, ($config | ConvertTo-Json -Depth 8),
    (New-Object System.Text.UTF8Encoding($false)))

$adapter = Start-Process -FilePath $singBox -ArgumentList @('run', '-c', "`"$configPath`"") `
    -WorkingDirectory $own -WindowStyle Hidden -PassThru
try {
    while (-not $adapter.HasExited -and (Test-Path -LiteralPath $runFile) -and
        -not (Test-Path -LiteralPath $stopFile)) {
        Start-Sleep -Milliseconds 500
    }
} finally {
    if (-not $adapter.HasExited) {
        Stop-Process -Id $adapter.Id -Force
        $adapter.WaitForExit(5000) | Out-Null
    }
}
