#pragma once

#include "platform/paths.h"
#include "platform/secret_store.h"

#include <memory>

namespace corvane {

// The secret store for this system, already loaded with `keys`: the
// `credentials` store when it answers (a missing entry counts as an answer);
// elsewhere "secrets.json" in paths.appDataDir, readable by the user alone,
// with one warning in the log. Windows always has its credential store, so
// there the file is never used: a failing credential store then keeps the
// secrets for this run only.
QCoro::Task<std::unique_ptr<SecretStore>> openSecretStore(
    Paths paths, QStringList keys, std::unique_ptr<CredentialStore> credentials);

} // namespace corvane
