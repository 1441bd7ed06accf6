#pragma once

#include <QCoro/QCoroTask>
#include <QString>
#include <QStringList>

#include <optional>

namespace corvane {

// Secrets (the sign-in token) live apart from the settings file: in the OS
// credential store, or where there is none in a file only the user can
// read. load() fills an in-memory view once at start so that reads are
// immediate; writes change that view at once and then persist.
class SecretStore {
public:
    virtual ~SecretStore() = default;

    // Reads the given keys from the backing store. Call once before reads.
    virtual QCoro::Task<> load(QStringList keys) = 0;
    virtual std::optional<QString> value(const QString &key) const = 0;
    // Answers false when the secret could not be persisted; the in-memory
    // view holds it anyway for this run.
    virtual QCoro::Task<bool> setValue(QString key, QString value) = 0;
    virtual QCoro::Task<bool> remove(QString key) = 0;
};

// The system's credential store, which may not answer at all (no session
// bus, a locked store).
class CredentialStore : public SecretStore {
public:
    // After load(): true when the store answered every read, with the
    // secret or with "no such entry". Otherwise the reason is in
    // unavailableReason() and nothing could be read.
    virtual bool isAvailable() const = 0;
    virtual QString unavailableReason() const = 0;
};

} // namespace corvane
