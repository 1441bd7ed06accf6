/*
 * Runs the openssl tool as a child process to write a fresh key and a certificate signed with it,
 * then hands back the two paths. Three checks follow in order: the process starts, it ends in
 * time, and it ends normally with code 0. Past all three the caller gets the paths; otherwise it
 * gets an empty result and a reason in `error`, which must not be null.
 */
#include "core_lab/lab_certificate.h"

#include <QDir>
#include <QProcess>

namespace corvane::test {

namespace {

// P-256 keys take milliseconds; the cap only matters on a stalled machine.
constexpr int opensslLimitMs = 20000;

} // namespace

std::optional<LabCertificate> makeSelfSignedCertificate(
    const QString &folder, const QString &serverName, QString *error)
{
    const LabCertificate certificate { QDir(folder).filePath(QStringLiteral("lab-cert.pem")),
        QDir(folder).filePath(QStringLiteral("lab-key.pem")) };
    QProcess openssl;
    // `-nodes` leaves the key unencrypted, so nothing has to supply a passphrase. The name goes
    // into subjectAltName as well as the CN, because current TLS clients match the host against
    // subjectAltName.
    openssl.start(QStringLiteral("openssl"),
        { QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("ec"),
            QStringLiteral("-pkeyopt"), QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes"),
            QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-subj"), QStringLiteral("/CN=") + serverName,
            QStringLiteral("-addext"), QStringLiteral("subjectAltName=DNS:") + serverName, QStringLiteral("-keyout"),
            certificate.keyFile, QStringLiteral("-out"), certificate.certificateFile });
    if (!openssl.waitForStarted(opensslLimitMs)) {
        *error = QStringLiteral("openssl did not start: %1").arg(openssl.errorString());
        return std::nullopt;
    }
    if (!openssl.waitForFinished(opensslLimitMs)) {
        // Killing does not wait, so the second wait collects the process before `openssl` is
        // destroyed.
        openssl.kill();
        openssl.waitForFinished(opensslLimitMs);
        *error = QStringLiteral("openssl did not finish");
        return std::nullopt;
    }
    if (openssl.exitStatus() != QProcess::NormalExit || openssl.exitCode() != 0) {
        *error = QStringLiteral("openssl failed: %1").arg(QString::fromLocal8Bit(openssl.readAllStandardError()));
        return std::nullopt;
    }
    return certificate;
}

} // namespace corvane::test
