/*
 * Loads the state from disk and saves the state or other JSON back. Loading goes from bytes to
 * JSON to DemoState, and each stage that fails leaves a message with the path in it. Both savers
 * indent by two spaces and share writeWhole(), differing only in the permissions they ask for.
 */
#include "demo_files.h"

#include <QFile>
#include <QSaveFile>

namespace corvane {

namespace {

bool writeWhole(const QByteArray &bytes, const QString &path, QFileDevice::Permissions permissions, QString *error)
{
    // QSaveFile fills a temporary file and replaces the target in commit(), so a step that fails
    // leaves the old file as it was. Permissions are set before the write so that tokens do not
    // first land in a more readable file.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || !file.setPermissions(permissions) || file.write(bytes) != bytes.size()
        || !file.commit()) {
        *error = QStringLiteral("cannot write %1: %2").arg(path, file.errorString());
        return false;
    }
    return true;
}

} // namespace

std::optional<DemoState> loadStateFile(const QString &path, qint64 now, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("cannot read %1: %2").arg(path, file.errorString());
        return std::nullopt;
    }
    const QByteArray text = file.readAll();
    // The last argument turns parse exceptions off: bad text, an empty file included, comes back
    // as a discarded value.
    const DemoJson json = DemoJson::parse(text.constBegin(), text.constEnd(), nullptr, false);
    if (json.is_discarded()) {
        *error = QStringLiteral("%1 is not valid JSON").arg(path);
        return std::nullopt;
    }
    try {
        return DemoState::fromJson(json, now);
    } catch (const DemoStateError &failure) {
        *error = QStringLiteral("%1: %2").arg(path, QString::fromStdString(failure.what()));
        return std::nullopt;
    }
}

bool saveStateFile(const DemoState &state, const QString &path, QString *error)
{
    return writeWhole(QByteArray::fromStdString(state.toJson().dump(2)), path,
        QFileDevice::ReadOwner | QFileDevice::WriteOwner, error);
}

bool saveJsonFile(const DemoJson &json, const QString &path, QString *error)
{
    return writeWhole(QByteArray::fromStdString(json.dump(2)), path,
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther, error);
}

} // namespace corvane
