#pragma once

#include <QString>

#include <optional>

namespace corvane::test {

// A self-signed certificate and its key, as PEM files.
struct LabCertificate {
    QString certificateFile;
    QString keyFile;
};

// Makes a certificate for `serverName` in `folder` with the openssl tool.
// The client core checks it like any other (the share link's
// allowInsecure never reaches its configuration), so it is trusted by
// pointing the core's SSL_CERT_FILE at `certificateFile`.
std::optional<LabCertificate> makeSelfSignedCertificate(
    const QString &folder, const QString &serverName, QString *error);

} // namespace corvane::test
