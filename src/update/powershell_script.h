#pragma once

#include <QString>
#include <QStringList>

namespace corvane {

// `text` as a single-quoted PowerShell string: inside one, only an
// apostrophe is special, and it is written twice.
QString powershellQuoted(const QString &text);

// The arguments that run `script` in PowerShell without the user's profile
// and without ever waiting for input.
QStringList powershellArguments(const QString &script);

// Starts the setup program at `path` elevated (one consent prompt), silent,
// without message boxes or a restart; exits 0 once it started, 1 otherwise.
QString elevatedSetupScript(const QString &path);

// Prints the Authenticode status of the file at `path` and, on the next
// line, the common name of its signer (empty when unsigned), in UTF-8.
QString signatureQueryScript(const QString &path);

} // namespace corvane
