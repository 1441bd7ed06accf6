#pragma once

#include "platform/secret_store.h"

#include <QMap>

namespace corvane {

// Secrets in the system's credential store through QtKeychain (Credential
// Manager on Windows, the Secret Service on Linux), one entry per key under
// the service name "Corvane".
class KeychainSecretStore final : public SecretStore {
public:
    explicit KeychainSecretStore(QString serviceName = QStringLiteral("Corvane"));

    QCoro::Task<> load(QStringList keys) override;
    std::optional<QString> value(const QString &key) const override;
    QCoro::Task<bool> setValue(QString key, QString value) override;
    QCoro::Task<bool> remove(QString key) override;

    // After load(): true when the credential store answered every read,
    // with the secret or with "no such entry". Otherwise the reason is in
    // unavailableReason() and nothing could be read.
    bool isAvailable() const { return m_unavailableReason.isEmpty(); }
    QString unavailableReason() const { return m_unavailableReason; }

private:
    QString m_serviceName;
    QMap<QString, QString> m_values;
    QString m_unavailableReason;
};

} // namespace corvane
