/*
 * Signs a user in through the demo service's HTTP routes and leaves the token and the account in
 * an application data folder. Both overloads run the same sequence and differ in where the email
 * and the code come from. Each step needs the one before it, so the first failure ends the run
 * with null and a reason in `failure`. The service must already be listening.
 */
#include "returning_user.h"

#include "common/settings_keys.h"
#include "demo_service_runner.h"
#include "platform/file_secret_store.h"
#include "real_await.h"

#include <QDir>

namespace corvane::test {

namespace {

// The token is taken by value so that the coroutine keeps its own copy while suspended; `secrets`
// is a reference and must outlive the task.
QCoro::Task<bool> storeToken(FileSecretStore &secrets, QString token)
{
    const QStringList keysToLoad { keys::authToken };
    co_await secrets.load(keysToLoad);
    co_await secrets.setValue(keys::authToken, token);
    co_return true;
}

std::unique_ptr<JsonSettingsStore> signInAndStore(quint16 servicePort, const QString &email,
    const std::function<QString()> &code, const QString &appDataDir, QString *failure)
{
    DemoClient client(servicePort);
    if (client.post("api.corvane.test", "/auth/request-code", { { "email", email } }).status != 200) {
        *failure = QStringLiteral("the demo service sent no code");
        return nullptr;
    }
    // code() is called only here, after the service accepted the request for a code, because it
    // may have to wait for that code to be printed.
    const auto verified = client.post("api.corvane.test", "/auth/verify-code",
        { { "email", email }, { "code", code() }, { "device_id", "0123456789abcdef" },
            { "device_name", "Windows" } });
    const QString token = verified.object().value("token").toString();
    // A body that is not a JSON object reads as an empty one, so it ends here too, through the
    // empty token.
    if (verified.status != 200 || token.isEmpty()) {
        *failure = QStringLiteral("the demo code was refused");
        return nullptr;
    }
    const auto me = client.get("api.corvane.test", "/me", "Bearer " + token);
    if (me.status != 200) {
        *failure = QStringLiteral("the account was not answered");
        return nullptr;
    }

    RealClock clock;
    FileSecretStore secrets(QDir(appDataDir).filePath(QStringLiteral("secrets.json")));
    // The folder comes first: if it cannot be made, storing is not tried. A store that hangs makes
    // realAwait() throw at its limit instead of setting `failure`.
    if (!QDir().mkpath(appDataDir) || !realAwait(clock, storeToken(secrets, token))) {
        *failure = QStringLiteral("the token could not be stored");
        return nullptr;
    }
    auto prefs = JsonSettingsStore::open(QDir(appDataDir).filePath(QStringLiteral("settings.json")), failure);
    // Keeps the body of /me as received. If the settings did not open, this is skipped and the
    // null `prefs` is returned below.
    if (prefs && !prefs->setString(keys::meCache, QString::fromUtf8(me.body))) {
        *failure = QStringLiteral("the account could not be stored");
        return nullptr;
    }
    return prefs;
}

} // namespace

std::unique_ptr<JsonSettingsStore> storeReturningUser(
    quint16 servicePort, const QString &appDataDir, QString *failure)
{
    // With just a port there is no service output to read a code from, so this overload sends a
    // fixed one.
    return signInAndStore(
        servicePort, QStringLiteral("demo@corvane.test"), [] { return QStringLiteral("123456"); }, appDataDir,
        failure);
}

std::unique_ptr<JsonSettingsStore> storeReturningUser(
    DemoServiceRunner &service, const QString &email, const QString &appDataDir, QString *failure)
{
    // codeFor() takes the last line printed for this email and gives an empty code when none
    // appears within its limit.
    return signInAndStore(
        service.port(), email, [&service, email] { return service.codeFor(email); }, appDataDir, failure);
}

} // namespace corvane::test
