/*
 * Tests the secret store that keeps its values in a JSON file, and the factory that falls back to
 * it. Stores are opened on files in a temporary directory, loaded through realAwait, then checked
 * by value, by permission bits and by what reached the log. The factory tests pass in a scripted
 * credential store that is either available or not. File modes matter throughout: the file must
 * end up as 0600 whatever the umask or its earlier mode.
 */
#include "platform/file_secret_store.h"
#include "platform/secret_store_factory.h"
#include "real_await.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using namespace corvane;
using corvane::test::realAwait;

namespace {

const QString tokenKey = QStringLiteral("auth_token");
const QString secret = QStringLiteral("tok-Ключ-0123456789abcdef");

// Returns the permission bits together with setuid, setgid and sticky. A file that cannot be read
// gives -1, which never equals an expected mode.
int modeOf(const QString &path)
{
    struct stat info { };
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? int(info.st_mode & 07777) : -1;
}

// Wraps load, which yields nothing, in a task with a result. The key list is taken by value so
// that the frame owns it, while the store must outlive the task.
QCoro::Task<bool> loaded(SecretStore &store, QStringList keys)
{
    co_await store.load(keys);
    co_return true;
}

// Hands back a store that has finished loading, so value() can be read at once. It asks for
// tokenKey alone, yet other entries in the file can be read too.
std::unique_ptr<FileSecretStore> openFileStore(RealClock &clock, const QString &path)
{
    auto store = std::make_unique<FileSecretStore>(path);
    realAwait(clock, loaded(*store, { tokenKey }));
    return store;
}

// Collects the platform log so a test can tell how often it spoke.
QStringList platformWarnings;
// A Qt message handler is a plain function without captures, so it collects into a shared list
// that each test clears before installing it. Other messages are dropped while it is active.
void collectPlatformWarnings(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    // Wrapping both sides compares the characters; two bare char pointers would compare addresses.
    if (type == QtWarningMsg && QLatin1String(context.category) == QLatin1String("corvane.platform"))
        platformWarnings << message;
}

// The system's credential store as a test wants it: answering, or not at
// all, for the reason given.
class ScriptedCredentialStore final : public CredentialStore {
public:
    explicit ScriptedCredentialStore(QString unavailableReason = {})
        : m_unavailableReason(std::move(unavailableReason))
    {
    }

    QCoro::Task<> load(QStringList) override { co_return; }
    std::optional<QString> value(const QString &key) const override
    {
        // A key that was never set gives nullopt, which keeps it apart from one stored as an empty
        // string.
        return m_values.contains(key) ? std::optional(m_values.value(key)) : std::nullopt;
    }
    QCoro::Task<bool> setValue(QString key, QString value) override
    {
        // The value is kept even when the store is unavailable; only the result tells the caller
        // that the write did not count.
        m_values.insert(key, value);
        co_return isAvailable();
    }
    QCoro::Task<bool> remove(QString key) override
    {
        m_values.remove(key);
        co_return isAvailable();
    }
    // An empty reason is what makes the store available, so the two answers cannot contradict each
    // other.
    bool isAvailable() const override { return m_unavailableReason.isEmpty(); }
    QString unavailableReason() const override { return m_unavailableReason; }

private:
    QString m_unavailableReason;
    QMap<QString, QString> m_values;
};

// A permissive umask would widen a file created the usual way; the store
// must not depend on the user's umask.
class Umask {
public:
    // umask sets the new mask and returns the old one, which the destructor puts back. The mask
    // belongs to the whole process, so it must not leak into later tests.
    explicit Umask(mode_t mask)
        : m_saved(::umask(mask))
    {
    }
    ~Umask() { ::umask(m_saved); }

private:
    mode_t m_saved;
};

} // namespace

class FileSecretStoreTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void secretSurvivesAReopenInAnOwnerOnlyFile()
    {
        RealClock clock;
        QTemporaryDir dir;
        // The app directory does not exist yet, so the store has to create it.
        const auto path = dir.filePath(QStringLiteral("app/secrets.json"));
        // A mask of 0 takes no bits away, so a file created the usual way would be 0666. The
        // object has a name so that the mask lasts to the end of the test.
        const Umask open(0);
        {
            auto store = openFileStore(clock, path);
            QVERIFY(!store->value(tokenKey));
            QVERIFY(realAwait(clock, store->setValue(tokenKey, secret)));
            // A second entry shows later that removing one key leaves the others in the file.
            QVERIFY(realAwait(clock, store->setValue(QStringLiteral("other"), QStringLiteral("kept"))));
        }
        QCOMPARE(modeOf(path), 0600);
        auto reopened = openFileStore(clock, path);
        QCOMPARE(reopened->value(tokenKey), secret);

        QVERIFY(realAwait(clock, reopened->remove(tokenKey)));
        QVERIFY(!reopened->value(tokenKey));
        // Removal rewrites the content, so the mode is checked again.
        QCOMPARE(modeOf(path), 0600);
        const auto afterRemoval = openFileStore(clock, path);
        QVERIFY(!afterRemoval->value(tokenKey));
        QCOMPARE(afterRemoval->value(QStringLiteral("other")), QStringLiteral("kept"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // Looks at the raw bytes, because a secret could be gone from value() and still be in the
        // file.
        QVERIFY(!file.readAll().contains(secret.toUtf8()));
    }

    void fileReadableByOthersIsMadePrivateOnLoad()
    {
        RealClock clock;
        QTemporaryDir dir;
        const auto path = dir.filePath(QStringLiteral("secrets.json"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("{\"auth_token\": \"restored-from-backup\"}");
        file.close();
        // Read and write for the owner plus read for group and others is 0644.
        QVERIFY(file.setPermissions(
            QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther));
        const auto store = openFileStore(clock, path);
        QCOMPARE(store->value(tokenKey), QStringLiteral("restored-from-backup"));
        // Nothing has been written since, so loading alone must have narrowed the mode.
        QCOMPARE(modeOf(path), 0600);
    }

    void brokenFileIsKeptAsideWithoutLoggingItsContent()
    {
        RealClock clock;
        QTemporaryDir dir;
        const auto path = dir.filePath(QStringLiteral("secrets.json"));
        // This is valid JSON, but the token is a number where a string is expected.
        const QByteArray content = "{\"auth_token\": 12345, \"device\": \"secret-never-logged\"}";
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
        file.close();

        platformWarnings.clear();
        const auto previous = qInstallMessageHandler(collectPlatformWarnings);
        auto store = openFileStore(clock, path);
        // The old handler returns before the checks, so their own output is not swallowed.
        qInstallMessageHandler(previous);
        QCOMPARE(platformWarnings.size(), 1);
        QVERIFY(platformWarnings.first().contains(QStringLiteral("kept as")));
        QVERIFY(!platformWarnings.first().contains(QStringLiteral("secret-never-logged")));

        // One bad entry spoils the whole file: device is a proper string and is still not taken
        // over.
        QVERIFY(!store->value(QStringLiteral("device")));
        // The end of the name is left open by the wildcard; what counts is that exactly one copy
        // was put aside.
        const auto aside = QDir(dir.path()).entryList({ QStringLiteral("secrets.json.broken-*") });
        QCOMPARE(aside.size(), 1);
        QFile kept(dir.filePath(aside.first()));
        QVERIFY(kept.open(QIODevice::ReadOnly));
        // The copy must match byte for byte, so that its content can still be recovered by hand.
        QCOMPARE(kept.readAll(), content);
        // After the broken file was moved away the store must still accept values and write a
        // fresh file.
        QVERIFY(realAwait(clock, store->setValue(tokenKey, secret)));
        QCOMPARE(openFileStore(clock, path)->value(tokenKey), secret);
    }

    void factoryFallsBackToTheFileOnceWithoutACredentialStore()
    {
        RealClock clock;
        QTemporaryDir dir;
        Paths paths;
        paths.appDataDir = dir.filePath(QStringLiteral("data"));
        const QStringList keys { tokenKey };
        // Builds a new store for each open, since the factory takes ownership of the one it is
        // given.
        const auto unanswered = [] { return std::make_unique<ScriptedCredentialStore>(QStringLiteral("no bus")); };

        platformWarnings.clear();
        const auto previous = qInstallMessageHandler(collectPlatformWarnings);
        auto store = realAwait(clock, openSecretStore(paths, keys, unanswered()));
        // Taken before the second open, so that one warning per open can be told from two warnings
        // at the first: 1 here, 2 in the end.
        const int warningsOfOneOpen = platformWarnings.size();
        QVERIFY(realAwait(clock, store->setValue(tokenKey, secret)));
        const auto again = realAwait(clock, openSecretStore(paths, keys, unanswered()));
        qInstallMessageHandler(previous);

        // The cast checks the concrete type behind the interface and gives null for any other
        // store.
        QVERIFY(dynamic_cast<FileSecretStore *>(store.get()));
        QCOMPARE(warningsOfOneOpen, 1);
        QCOMPARE(platformWarnings.size(), 2);
        QVERIFY(platformWarnings.first().contains(QStringLiteral("no bus")));
        QVERIFY(platformWarnings.first().contains(QStringLiteral("secrets.json")));
        // Joins all warnings, so the secret is looked for in both opens.
        QVERIFY(!platformWarnings.join(QLatin1Char('\n')).contains(secret));
        QCOMPARE(modeOf(QDir(paths.appDataDir).filePath(QStringLiteral("secrets.json"))), 0600);
        // The second store was opened separately, so it can know the value only from the file.
        QCOMPARE(again->value(tokenKey), secret);
    }

    void factoryKeepsAnAnsweringCredentialStore()
    {
        RealClock clock;
        QTemporaryDir dir;
        Paths paths;
        paths.appDataDir = dir.filePath(QStringLiteral("data"));
        auto answering = std::make_unique<ScriptedCredentialStore>();
        // Remembers the address before ownership moves on; it serves only for the comparison
        // below.
        const SecretStore *given = answering.get();

        platformWarnings.clear();
        const auto previous = qInstallMessageHandler(collectPlatformWarnings);
        const auto store = realAwait(clock, openSecretStore(paths, { tokenKey }, std::move(answering)));
        QVERIFY(realAwait(clock, store->setValue(tokenKey, secret)));
        qInstallMessageHandler(previous);

        // The same object must come back, not a wrapper or a copy.
        QCOMPARE(store.get(), given);
        QVERIFY(platformWarnings.isEmpty());
        // Checked after setValue, so it shows that the write did not also land in the file.
        QVERIFY(!QFile::exists(QDir(paths.appDataDir).filePath(QStringLiteral("secrets.json"))));
    }
};

QTEST_GUILESS_MAIN(FileSecretStoreTest)
#include "tst_file_secret_store.moc"
