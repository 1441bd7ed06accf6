/*
 * Builds the PowerShell command texts used by the update. Paths enter a script only through
 * powershellQuoted(), so an apostrophe in a folder name cannot end the string early.
 */
#include "update/powershell_script.h"

namespace corvane {

QString powershellQuoted(const QString &text)
{
    // For example, C:\O'Neil\a.exe becomes 'C:\O''Neil\a.exe'.
    QString doubled = text;
    doubled.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + doubled + QLatin1Char('\'');
}

QStringList powershellArguments(const QString &script)
{
    return { QStringLiteral("-NoProfile"), QStringLiteral("-NonInteractive"), QStringLiteral("-Command"), script };
}

QString elevatedSetupScript(const QString &path)
{
    // Stop turns a failed start, such as a declined consent prompt, into an error that catch sees.
    // Without -Wait, exit 0 means started, not installed.
    return QStringLiteral("try { Start-Process -FilePath ") + powershellQuoted(path)
        + QStringLiteral(" -ArgumentList '/SILENT','/SUPPRESSMSGBOXES','/NORESTART' -Verb RunAs -ErrorAction Stop; "
                         "exit 0 } catch { exit 1 }");
}

QString signatureQueryScript(const QString &path)
{
    // Stop makes an error end the script instead of printing a partial answer. The false argument
    // asks for the subject's name, not the issuer's.
    return QStringLiteral("$ErrorActionPreference = 'Stop'; [Console]::OutputEncoding = [Text.Encoding]::UTF8; "
                          "$s = Get-AuthenticodeSignature -LiteralPath ")
        + powershellQuoted(path)
        + QStringLiteral("; $n = ''; if ($s.SignerCertificate) { $n = $s.SignerCertificate.GetNameInfo("
                         "[Security.Cryptography.X509Certificates.X509NameType]::SimpleName, $false) }; "
                         "[Console]::Out.Write([string]$s.Status + \"`n\" + $n)");
}

} // namespace corvane
