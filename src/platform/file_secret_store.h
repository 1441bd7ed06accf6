#pragma once

#include "platform/json_file.h"
#include "platform/secret_store.h"

#include <QMap>

namespace corvane {

// Secrets in a JSON object of texts ({"auth_token": "..."}) in a file that
// only its owner may read or write (0600), for systems without a
// credential store. The file is rewritten whole and atomically, and its
// permissions are narrowed before the secret is written into it.
class FileSecretStore final : public SecretStore {
public:
    explicit FileSecretStore(const QString &filePath);

    // Reads every secret of the file (not only `keys`, so a rewrite keeps
    // the others). A file that cannot be used is kept aside as
    // "<name>.broken-<time>" and the store starts empty.
    QCoro::Task<> load(QStringList keys) override;
    std::optional<QString> value(const QString &key) const override;
    QCoro::Task<bool> setValue(QString key, QString value) override;
    QCoro::Task<bool> remove(QString key) override;

private:
    bool persist();

    JsonObjectFile m_file;
    QMap<QString, QString> m_values;
};

} // namespace corvane
