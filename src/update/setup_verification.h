#pragma once

#include "platform/process_runner.h"

#include <QByteArray>
#include <QString>

namespace corvane {

// True when the SHA-256 of the file at `path` is `expectedHex`, compared
// without regard to case; false when the file cannot be read.
bool sha256Matches(const QString &path, const QByteArray &expectedHex);

// True only when Windows finds the Authenticode signature of the file at
// `path` valid and its signer's common name is exactly `publisher`. A
// PowerShell that cannot run or answers anything else counts as a no.
QCoro::Task<bool> signedBy(ProcessRunner &processes, QString path, QString publisher);

} // namespace corvane
