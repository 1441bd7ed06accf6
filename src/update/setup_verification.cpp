/*
 * Two separate checks on a setup program's file: a digest computed in this process, and a
 * signature query answered by a PowerShell child process. Both answer yes or no, and a file that
 * cannot be read or a query that fails comes out as no.
 */
#include "update/setup_verification.h"

#include "update/powershell_script.h"
#include "update/update_log.h"

#include <QCryptographicHash>
#include <QFile>

namespace corvane {

namespace {

constexpr Millis signatureQueryLimit = 60s;

} // namespace

bool sha256Matches(const QString &path, const QByteArray &expectedHex)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!hash.addData(&file))
        return false;
    // toHex() gives lowercase digits, so only the expected side needs folding.
    return hash.result().toHex() == expectedHex.toLower();
}

QCoro::Task<bool> signedBy(ProcessRunner &processes, QString path, QString publisher)
{
    const ProcessResult result = co_await processes.run(
        QStringLiteral("powershell"), powershellArguments(signatureQueryScript(path)), signatureQueryLimit);
    if (!result.started || !result.finished || result.exitCode != 0) {
        qCWarning(lcUpdate) << "the signature query did not run:" << result.exitCode << result.standardError;
        co_return false;
    }
    const QStringList lines = QString::fromUtf8(result.standardOutput).split(QLatin1Char('\n'));
    // value() yields an empty string for a missing line, so short output is refused; trimmed()
    // also drops the carriage return of Windows line ends.
    const QString status = lines.value(0).trimmed();
    const QString signer = lines.value(1).trimmed();
    if (status == QStringLiteral("Valid") && signer == publisher)
        co_return true;
    qCWarning(lcUpdate) << "setup program refused: signature" << status << "by" << signer;
    co_return false;
}

} // namespace corvane
