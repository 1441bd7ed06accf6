/*
 * Joins registry texts into one line, trimming each and skipping the empty ones.
 */
#include "platform/windows_version.h"

namespace corvane {

namespace {

// Windows 11 kept the "ProductName" of Windows 10; only its build numbers,
// from 22000 on, tell the two apart.
constexpr int firstWindows11Build = 22000;

// "Windows 10 Pro" with build 22631 becomes "Windows 11 Pro". A build that is not a number
// converts to 0 and leaves the name alone.
QString editionOf(const WindowsVersionFacts &facts)
{
    QString edition = facts.productName.trimmed();
    if (edition.isEmpty())
        return QStringLiteral("Windows");
    const QString windows10 = QStringLiteral("Windows 10");
    // The trailing space makes the match end at a whole word, so a name like "Windows 10X" is not
    // rewritten.
    const bool isWindows10Name = edition == windows10 || edition.startsWith(windows10 + QLatin1Char(' '));
    if (isWindows10Name && facts.buildNumber.trimmed().toInt() >= firstWindows11Build)
        edition.replace(0, windows10.size(), QStringLiteral("Windows 11"));
    return edition;
}

} // namespace

QString windowsVersionText(const WindowsVersionFacts &facts)
{
    QString text = editionOf(facts);
    const QString version
        = facts.displayVersion.trimmed().isEmpty() ? facts.releaseId.trimmed() : facts.displayVersion.trimmed();
    if (!version.isEmpty())
        text += QLatin1Char(' ') + version;
    const QString build = facts.buildNumber.trimmed();
    // A revision means nothing without its build, so it is dropped too.
    if (build.isEmpty())
        return text;
    const QString revision = facts.updateRevision.trimmed();
    return text + QStringLiteral(" (") + build + (revision.isEmpty() ? QString() : QLatin1Char('.') + revision)
        + QLatin1Char(')');
}

} // namespace corvane
