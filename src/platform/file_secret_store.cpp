/*
 * Holds the secrets in a map that mirrors one JSON file. load() fills the map, value() answers
 * from it without touching the disk, and setValue() and remove() change it and then rewrite the
 * whole file. load() has to finish before the first change, because a rewrite contains only what
 * the map holds.
 */
#include "platform/file_secret_store.h"

#include "platform/platform_log.h"

#include <QFile>

namespace corvane {

namespace {

// A single value that is not text rejects the whole object, so no secret is dropped silently by
// the next rewrite.
std::optional<QMap<QString, QString>> textsOf(const QJsonObject &object, QString *problem)
{
    QMap<QString, QString> values;
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (!it.value().isString()) {
            *problem = QStringLiteral("holds no text under \"%1\"").arg(it.key());
            return std::nullopt;
        }
        values.insert(it.key(), it.value().toString());
    }
    return values;
}

// A copy restored from a backup or written by hand may be readable by
// others; the secrets in it must not stay so.
void makePrivate(const QString &path)
{
    const auto others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
        | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    QFile file(path);
    // A missing file is no error here, and a file that is already private is left untouched. A
    // failure is only logged; the secrets stay loaded.
    if (file.exists() && (file.permissions() & others)
        && !file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        qCWarning(lcPlatform).noquote() << "cannot make" << path << "private:" << file.errorString();
}

} // namespace

FileSecretStore::FileSecretStore(const QString &filePath)
    : m_file(filePath, FileAccess::ownerOnly, QStringLiteral("secrets"))
{
}

QCoro::Task<> FileSecretStore::load(QStringList /*keys*/)
{
    QString problem;
    const auto object = m_file.read(&problem);
    auto values = object ? textsOf(*object, &problem) : std::nullopt;
    if (!values) {
        m_file.setAside(problem);
        co_return;
    }
    m_values = std::move(*values);
    makePrivate(m_file.path());
}

std::optional<QString> FileSecretStore::value(const QString &key) const
{
    const auto it = m_values.find(key);
    return it == m_values.end() ? std::nullopt : std::optional<QString>(*it);
}

QCoro::Task<bool> FileSecretStore::setValue(QString key, QString value)
{
    // The map keeps the change even when the write fails: false means "not saved", while value()
    // already answers the new secret.
    m_values.insert(key, value);
    co_return persist();
}

QCoro::Task<bool> FileSecretStore::remove(QString key)
{
    m_values.remove(key);
    co_return persist();
}

bool FileSecretStore::persist()
{
    QJsonObject object;
    for (auto it = m_values.cbegin(); it != m_values.cend(); ++it)
        object.insert(it.key(), it.value());
    return m_file.write(object);
}

} // namespace corvane
