/*
 * Keeps secrets in a map that tests can fill and read directly; load() only notes the keys it was
 * given, so value() finds an entry whether or not it was loaded.
 */
#pragma once

#include "platform/secret_store.h"

#include <QMap>

namespace corvane {

class FakeSecretStore final : public SecretStore {
public:
    QCoro::Task<> load(QStringList keys) override
    {
        loadedKeys = keys;
        co_return;
    }
    std::optional<QString> value(const QString &key) const override
    {
        const auto it = values.find(key);
        return it == values.end() ? std::nullopt : std::optional<QString>(*it);
    }
    QCoro::Task<bool> setValue(QString key, QString v) override
    {
        values.insert(key, v);
        co_return true;
    }
    QCoro::Task<bool> remove(QString key) override
    {
        // An absent key also answers true.
        values.remove(key);
        co_return true;
    }

    QMap<QString, QString> values;
    QStringList loadedKeys;
};

} // namespace corvane
