#pragma once

#include "platform/secret_store.h"

#include <QMap>

namespace corvane {

// Secrets in the system's credential store through QtKeychain (Credential
// Manager on Windows, the Secret Service on Linux), one entry per key under
// the service name "Corvane".
class KeychainSecretStore final : public CredentialStore {
public:
    explicit KeychainSecretStore(QString serviceName = QStringLiteral("Corvane"));

    QCoro::Task<> load(QStringList keys) override;
    std::optional<QString> value(const QString &key) const override;
    QCoro::Task<bool> setValue(QString key, QString value) override;
    QCoro::Task<bool> remove(QString key) override;

    bool isAvailable() const override { return m_unavailableReason.isEmpty(); }
    QString unavailableReason() const override { return m_unavailableReason; }

private:
    QString m_serviceName;
    QMap<QString, QString> m_values;
    QString m_unavailableReason;
};

} // namespace corvane
