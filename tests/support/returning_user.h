#pragma once

#include "platform/json_settings_store.h"

#include <QString>

#include <memory>

namespace corvane::test {

// Signs the demo account in through the demo service's API, as the login
// screen would, and stores what a returning user has under `appDataDir`:
// the token in the file secret store and the account in the settings.
// Answers those settings for further changes, or null with `failure` said.
std::unique_ptr<JsonSettingsStore> storeReturningUser(
    quint16 servicePort, const QString &appDataDir, QString *failure);

class DemoServiceRunner;

// The same for any seeded account, signed in with the code the service
// printed for it.
std::unique_ptr<JsonSettingsStore> storeReturningUser(
    DemoServiceRunner &service, const QString &email, const QString &appDataDir, QString *failure);

} // namespace corvane::test
