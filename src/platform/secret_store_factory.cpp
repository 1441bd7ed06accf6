/*
 * Picks the store that will hold the secrets by trying the credential store first and asking it
 * afterwards whether it answered. Whichever store is handed back has already been through load().
 */
#include "platform/secret_store_factory.h"

#include "platform/file_secret_store.h"
#include "platform/platform_log.h"

#include <QDir>

namespace corvane {

QCoro::Task<std::unique_ptr<SecretStore>> openSecretStore(
    Paths paths, QStringList keys, std::unique_ptr<CredentialStore> credentials)
{
    // Has to finish first: isAvailable() and unavailableReason() describe the outcome of this
    // load.
    co_await credentials->load(keys);
    if (credentials->isAvailable())
        co_return std::move(credentials);
#ifdef Q_OS_WIN
    Q_UNUSED(paths)
    qCWarning(lcPlatform).noquote() << "the credential store did not answer (" << credentials->unavailableReason()
                                    << "); secrets last only for this run";
    co_return std::move(credentials);
#else
    const auto filePath = QDir(paths.appDataDir).filePath(QStringLiteral("secrets.json"));
    qCWarning(lcPlatform).noquote() << "no credential store answered (" + credentials->unavailableReason()
            + "); secrets are kept in"
                                    << filePath << "readable by this user only";
    auto file = std::make_unique<FileSecretStore>(filePath);
    // The file store has its own in-memory view, so the keys must be loaded again here.
    co_await file->load(keys);
    co_return std::move(file);
#endif
}

} // namespace corvane
