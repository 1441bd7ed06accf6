#include "platform/keychain_secret_store.h"

#include "platform/platform_log.h"

#include <QCoro/QCoroSignal>
#include <qt6keychain/keychain.h>

namespace corvane {

namespace {

struct JobOutcome {
    QKeychain::Error error = QKeychain::NoError;
    QString errorText;
    QString text;
};

// Runs one keychain job to its end. The job is kept alive until its answer
// has been read: an auto-deleting job would be gone before the awaiting
// coroutine resumes from the queued signal.
QCoro::Task<JobOutcome> runJob(QKeychain::Job *job)
{
    const std::unique_ptr<QKeychain::Job, void (*)(QKeychain::Job *)> owner(
        job, [](QKeychain::Job *j) { j->deleteLater(); });
    job->setAutoDelete(false);
    job->start(); // answers through the event loop, never inside start()
    co_await qCoro(job, &QKeychain::Job::finished);
    // QtKeychain's texts are often just "Unknown error"; the code tells more.
    JobOutcome outcome { job->error(), QStringLiteral("%1, code %2").arg(job->errorString()).arg(int(job->error())),
        {} };
    if (auto *read = qobject_cast<QKeychain::ReadPasswordJob *>(job))
        outcome.text = read->textData();
    co_return outcome;
}

} // namespace

KeychainSecretStore::KeychainSecretStore(QString serviceName)
    : m_serviceName(std::move(serviceName))
{
}

QCoro::Task<> KeychainSecretStore::load(QStringList keys)
{
    m_unavailableReason.clear();
    for (const auto &key : keys) {
        auto *job = new QKeychain::ReadPasswordJob(m_serviceName);
        job->setKey(key);
        const auto outcome = co_await runJob(job);
        if (outcome.error == QKeychain::NoError) {
            m_values.insert(key, outcome.text);
        } else if (outcome.error != QKeychain::EntryNotFound) {
            m_unavailableReason = outcome.errorText;
            m_values.clear();
            co_return;
        }
    }
}

std::optional<QString> KeychainSecretStore::value(const QString &key) const
{
    const auto it = m_values.find(key);
    return it == m_values.end() ? std::nullopt : std::optional<QString>(*it);
}

QCoro::Task<bool> KeychainSecretStore::setValue(QString key, QString value)
{
    m_values.insert(key, value);
    auto *job = new QKeychain::WritePasswordJob(m_serviceName);
    job->setKey(key);
    job->setTextData(value);
    const auto outcome = co_await runJob(job);
    if (outcome.error == QKeychain::NoError)
        co_return true;
    qCWarning(lcPlatform).noquote() << "secret" << key << "not saved in the credential store:" << outcome.errorText;
    co_return false;
}

QCoro::Task<bool> KeychainSecretStore::remove(QString key)
{
    m_values.remove(key);
    auto *job = new QKeychain::DeletePasswordJob(m_serviceName);
    job->setKey(key);
    const auto outcome = co_await runJob(job);
    if (outcome.error == QKeychain::NoError || outcome.error == QKeychain::EntryNotFound)
        co_return true;
    qCWarning(lcPlatform).noquote() << "secret" << key << "not removed from the credential store:" << outcome.errorText;
    co_return false;
}

} // namespace corvane
