/*
 * Runs JsonSettingsStore against real files: typed values over a reopen, files it cannot read,
 * writes that fail, and a process killed while writing. The program has two roles: main runs the
 * Qt Test class, or becomes an endless writer when an environment variable names a settings path,
 * and the kill test starts it in that role. Writer and checker both build their values with
 * itemsFor and textFor, so the write order in runStoreWriter and the states in
 * isStateAfterOneWrite have to change together. The two guard classes make a write fail and undo
 * their change on destruction.
 */
#include "platform/json_settings_store.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <linux/capability.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <array>
#include <csignal>

using namespace corvane;

// Lets QTest::addColumn and QFETCH carry the variant. It must stand at global scope, ahead of its
// first use in a test.
Q_DECLARE_METATYPE(corvane::SettingValue)

namespace {

const char writerVariable[] = "CORVANE_STORE_WRITER";

// Names the type along with the value, so a failed comparison can tell text "1" from int 1. A list
// shows its size and its first three entries only, which keeps the 2000-link row readable.
QString describe(const std::optional<SettingValue> &value)
{
    if (!value)
        return QStringLiteral("(absent)");
    return std::visit(
        [](const auto &v) -> QString {
            using T = std::decay_t<decltype(v)>;
            // Branches that do not match are discarded at compile time, so v.mid is not required
            // of a bool. A new alternative of the variant would fall into the last branch and has
            // to get its own.
            if constexpr (std::is_same_v<T, QString>)
                return QStringLiteral("text \"%1\"").arg(v);
            else if constexpr (std::is_same_v<T, bool>)
                return v ? QStringLiteral("bool true") : QStringLiteral("bool false");
            else if constexpr (std::is_same_v<T, qint64>)
                return QStringLiteral("int %1").arg(v);
            else
                return QStringLiteral("list of %1 [%2]").arg(v.size()).arg(v.mid(0, 3).join(QLatin1Char(',')));
        },
        *value);
}

// A file that cannot be opened gives the same empty result as an empty one, so callers that care
// about existence have to check it separately.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// QVERIFY and QCOMPARE leave only this function on failure, which is why it returns void; the
// caller goes on, with the test already marked as failed. The file is closed on return, so the
// bytes are there for whoever opens it next.
void writeAll(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

// The killed writer's state after its i-th round: every round sets, in this
// order, "n", "odd", "items" and "text", each write a whole new file.
QStringList itemsFor(qint64 round)
{
    // Round 0 gives an empty list, round 2 gives entries 0 and 1; the length alone tells the
    // round.
    QStringList items;
    for (qint64 k = 0; k < round; ++k)
        items << QStringLiteral("элемент-%1").arg(k);
    return items;
}
// Three letters per round: round 0 is empty, round 5 has 15 characters.
QString textFor(qint64 round)
{
    return QString(int(round) * 3, QChar(0x0436)); // "жжж..."
}

// Has no way out of its loop: the process ends when it is killed. The int result only lets main
// return the call.
int runStoreWriter(const QString &path)
{
    auto store = JsonSettingsStore::open(path);
    for (qint64 round = 0;; ++round) {
        store->setInteger(QStringLiteral("n"), round);
        store->setBoolean(QStringLiteral("odd"), round % 2 == 1);
        store->setStringList(QStringLiteral("items"), itemsFor(round));
        store->setString(QStringLiteral("text"), textFor(round));
        // Reported only after a full first round, because the file may still hold an earlier
        // writer's values. With n already 0 and the items still from round 57, the file would
        // match no state the checker accepts.
        if (round == 0) {
            fputs("ready\n", stdout);
            // Output to a pipe is buffered, and a killed process does not flush; without this the
            // parent would wait in vain.
            fflush(stdout);
        }
    }
}

// True when `store` holds the state right after one of the writes of the
// round it names in "n".
bool isStateAfterOneWrite(const SettingsStore &store, QString *why)
{
    const auto n = store.integer(QStringLiteral("n"));
    const auto odd = store.boolean(QStringLiteral("odd"));
    const auto items = store.stringList(QStringLiteral("items"));
    const auto text = store.string(QStringLiteral("text"));
    if (!n || !odd || !items || !text) {
        *why = QStringLiteral("a key is missing or has the wrong type");
        return false;
    }
    // The writer sets "n" first, so it names the round in progress while the other keys may still
    // be one round behind. Round 0 has no round before it, so the clamp makes all four states the
    // same.
    const qint64 round = *n;
    const qint64 before = std::max<qint64>(round - 1, 0);
    // After the 1st, 2nd, 3rd and 4th write of the round.
    const bool oddBefore = before % 2 == 1, oddNow = round % 2 == 1;
    // For n = 5 the accepted states are false/4 items/12 characters, true/4/12, true/5/12 and
    // true/5/15. Five items beside odd = false match none of them, since "odd" is written before
    // "items".
    const std::array<std::tuple<bool, QStringList, QString>, 4> states { {
        { oddBefore, itemsFor(before), textFor(before) },
        { oddNow, itemsFor(before), textFor(before) },
        { oddNow, itemsFor(round), textFor(before) },
        { oddNow, itemsFor(round), textFor(round) },
    } };
    for (const auto &[o, i, t] : states) {
        if (*odd == o && *items == i && *text == t)
            return true;
    }
    *why = QStringLiteral("n=%1 odd=%2 items=%3 text=%4 chars")
               .arg(round)
               .arg(*odd)
               .arg(items->size())
               .arg(text->size());
    return false;
}

// Root ignores folder permissions; this drops that privilege from the
// calling thread for the life of the object.
class WithoutPermissionOverride {
public:
    // Clears the bits in the effective set only. They stay in the permitted set, and that is what
    // allows the destructor to raise them again without further privilege.
    WithoutPermissionOverride()
    {
        syscall(SYS_capget, &m_header, m_saved.data());
        auto reduced = m_saved;
        // A capability number is split into a 32-bit word and a bit in it: CAP_FOWNER is 3, so
        // word 0, bit 3. The three listed here all lie in word 0.
        for (const int cap : { CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER })
            reduced[cap / 32].effective &= ~(1u << (cap % 32));
        syscall(SYS_capset, &m_header, reduced.data());
    }
    ~WithoutPermissionOverride() { syscall(SYS_capset, &m_header, m_saved.data()); }

private:
    // The pid 0 means the calling thread, so the object has to be destroyed on the thread that
    // made it. Version 3 sets are 64 bits wide and come as two 32-bit halves, hence the array of
    // two.
    __user_cap_header_struct m_header { _LINUX_CAPABILITY_VERSION_3, 0 };
    std::array<__user_cap_data_struct, 2> m_saved {};
};

// A full disk as the writer sees it: writes past `bytes` fail with EFBIG.
class FileSizeLimit {
public:
    // The limit holds for the whole process and for each file it writes, so keep the object's life
    // short.
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_saved);
        // Going over the limit raises SIGXFSZ, which ends the process by default. Ignored, it
        // leaves write() to fail with an error the store can handle.
        m_savedHandler = std::signal(SIGXFSZ, SIG_IGN);
        // Only the soft limit is lowered. An unprivileged process may raise that again up to the
        // hard limit, but could not get a lowered hard limit back.
        const rlimit limited { bytes, m_saved.rlim_max };
        setrlimit(RLIMIT_FSIZE, &limited);
    }
    // Undone in reverse: the limit is lifted before the signal gets its old handler, so no write
    // can meet the limit with the default action in force.
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_saved);
        std::signal(SIGXFSZ, m_savedHandler);
    }

private:
    rlimit m_saved {};
    void (*m_savedHandler)(int) = nullptr;
};

} // namespace

// A slot with a matching _data slot runs once per row. Every test works in its own temporary
// folder, so they share no settings file and may run in any order.
class JsonSettingsStoreTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void valuesKeepTheirTypeAcrossAReopen_data()
    {
        QTest::addColumn<SettingValue>("value");
        QStringList longList;
        // arg() replaces every %1, so entry 7 carries its number in all three places.
        for (int i = 0; i < 2000; ++i)
            longList << QStringLiteral("vless://%1@host-%1.test:443?type=tcp#Сервер %1").arg(i);
        QTest::addRow("text \"1\" stays text") << SettingValue(QStringLiteral("1"));
        QTest::addRow("text \"true\" stays text") << SettingValue(QStringLiteral("true"));
        QTest::addRow("empty text") << SettingValue(QString());
        QTest::addRow("Cyrillic text with quotes and newline")
            << SettingValue(QStringLiteral("Нет связи с \"сервером\"\nещё раз"));
        QTest::addRow("int 1 stays int") << SettingValue(qint64(1));
        QTest::addRow("int 0") << SettingValue(qint64(0));
        // A double holds whole numbers exactly only up to 2^53, so the two int64 limits would come
        // back changed if they passed through one.
        QTest::addRow("int64 max") << SettingValue(std::numeric_limits<qint64>::max());
        QTest::addRow("int64 min") << SettingValue(std::numeric_limits<qint64>::min());
        QTest::addRow("bool true") << SettingValue(true);
        QTest::addRow("bool false") << SettingValue(false);
        QTest::addRow("empty list stays a list") << SettingValue(QStringList());
        QTest::addRow("one-element list stays a list") << SettingValue(QStringList { QStringLiteral("a.exe") });
        QTest::addRow("list with an empty text") << SettingValue(QStringList { QString(), QStringLiteral("x") });
        QTest::addRow("long list of 2000 links") << SettingValue(longList);
    }
    void valuesKeepTheirTypeAcrossAReopen()
    {
        QFETCH(SettingValue, value);
        QTemporaryDir dir;
        // The "nested" folder does not exist yet, so the store has to create it before it can
        // save.
        const auto path = dir.filePath(QStringLiteral("nested/settings.json"));
        {
            // The block destroys the first store before the reopen, so what is read below can only
            // come from the file. "neighbour" is saved first to show that a later write of another
            // key keeps it.
            auto store = JsonSettingsStore::open(path);
            QVERIFY(store->setString(QStringLiteral("neighbour"), QStringLiteral("stays")));
            QVERIFY(store->setValue(QStringLiteral("key"), value));
        }
        QString error;
        const auto reopened = JsonSettingsStore::open(path, &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        const auto loaded = reopened->value(QStringLiteral("key"));
        // Compares the variant's type as well as its content, so an int that returned as text
        // fails even if it reads the same.
        QVERIFY2(loaded == value, qPrintable(describe(loaded) + " != " + describe(value)));
        QCOMPARE(reopened->string(QStringLiteral("neighbour")), QStringLiteral("stays"));
    }

    void removalPersistsAndMissingKeysAreFine()
    {
        QTemporaryDir dir;
        const auto path = dir.filePath(QStringLiteral("settings.json"));
        {
            auto store = JsonSettingsStore::open(path);
            QVERIFY(!store->contains(QStringLiteral("auth_token")));
            QVERIFY(store->setString(QStringLiteral("me_cache"), QStringLiteral("{}")));
            QVERIFY(store->setBoolean(QStringLiteral("tour_done_v2"), true));
            QVERIFY(store->remove(QStringLiteral("me_cache")));
            QVERIFY(store->remove(QStringLiteral("never_written")));
        }
        const auto reopened = JsonSettingsStore::open(path);
        QVERIFY(!reopened->contains(QStringLiteral("me_cache")));
        QCOMPARE(reopened->boolean(QStringLiteral("tour_done_v2")), true);
        QCOMPARE(reopened->string(QStringLiteral("tour_done_v2")), std::nullopt); // typed reads do not convert
    }

    // The first three rows are not valid JSON; the others parse but break the store's own form, an
    // object whose entries each hold a type "t" and a matching value "v". One bad entry is enough
    // to reject the file.
    void brokenFileIsKeptAsideAndStoreStartsEmpty_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addRow("not JSON") << QByteArray("route_mode=smart\n");
        QTest::addRow("cut off mid-write") << QByteArray("{\"api_domain\": {\"t\": \"text\", \"v\": \"corv");
        QTest::addRow("empty file") << QByteArray();
        QTest::addRow("JSON array") << QByteArray("[{\"t\": \"int\", \"v\": 1}]");
        QTest::addRow("untyped value") << QByteArray("{\"tour_done_v2\": true}");
        QTest::addRow("unknown type") << QByteArray("{\"x\": {\"t\": \"float\", \"v\": 1.5}}");
        QTest::addRow("int with a fraction") << QByteArray("{\"x\": {\"t\": \"int\", \"v\": 1.5}}");
        QTest::addRow("list holding a number") << QByteArray("{\"x\": {\"t\": \"list\", \"v\": [\"a\", 2]}}");
        QTest::addRow("bool written as text") << QByteArray("{\"x\": {\"t\": \"bool\", \"v\": \"true\"}}");
    }
    void brokenFileIsKeptAsideAndStoreStartsEmpty()
    {
        QFETCH(QByteArray, content);
        QTemporaryDir dir;
        const auto path = dir.filePath(QStringLiteral("settings.json"));
        writeAll(path, content);

        // Has to be set up before the call that warns. It also works as a check: the test fails if
        // no such message comes.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^settings start empty: .*kept as")));
        QString error;
        auto store = JsonSettingsStore::open(path, &error);
        QVERIFY(error.contains(QStringLiteral("kept as")));
        QVERIFY(!store->contains(QStringLiteral("x")));

        const auto aside = QDir(dir.path()).entryList({ QStringLiteral("settings.json.broken-*") });
        QCOMPARE(aside.size(), 1);
        QCOMPARE(readAll(dir.filePath(aside.first())), content);
        // Saving again must create a new file under the old name and leave the copy alone, so the
        // copy is compared once more afterwards.
        QVERIFY(store->setInteger(QStringLiteral("x"), 5));
        QCOMPARE(JsonSettingsStore::open(path)->integer(QStringLiteral("x")), 5);
        QCOMPARE(readAll(dir.filePath(aside.first())), content);
    }

    void failedWriteKeepsTheOldFile_data()
    {
        QTest::addColumn<bool>("readOnlyFolder");
        QTest::addRow("read-only folder") << true;
        QTest::addRow("disk full") << false;
    }
    void failedWriteKeepsTheOldFile()
    {
        QFETCH(bool, readOnlyFolder);
        QTemporaryDir dir;
        const auto path = dir.filePath(QStringLiteral("settings.json"));
        auto store = JsonSettingsStore::open(path);
        QVERIFY(store->setString(QStringLiteral("route_mode"), QStringLiteral("smart")));
        const auto before = readAll(path);
        const QString big(4096, QLatin1Char('x'));
        {
            // Without write permission on the folder no file can be created in it or renamed
            // there. For root this has an effect only once noOverride is in place.
            QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner);
            // emplace builds the chosen guard in place, with no temporary whose destructor would
            // undo it early. Both end with the block, before the checks read and reopen the file.
            std::optional<WithoutPermissionOverride> noOverride;
            std::optional<FileSizeLimit> diskFull;
            if (readOnlyFolder)
                noOverride.emplace();
            else
                diskFull.emplace(1024);
            if (!readOnlyFolder) // the folder must stay writable so only the size can fail
                QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^settings not saved to ")));
            // The 4096 characters alone exceed the 1024-byte limit, while the file saved before
            // stays far below it.
            QVERIFY(!store->setString(QStringLiteral("route_mode"), big));
        }
        QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QCOMPARE(store->string(QStringLiteral("route_mode")), big); // this run still sees the change
        QCOMPARE(readAll(path), before);
        QCOMPARE(JsonSettingsStore::open(path)->string(QStringLiteral("route_mode")), QStringLiteral("smart"));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), 1); // no temporary file left behind
    }

    void killDuringWriteLeavesACompleteState()
    {
        QTemporaryDir dir;
        const auto path = dir.filePath(QStringLiteral("settings.json"));
        // The folder lives outside the loop, so each writer starts on the file its killed
        // predecessor left.
        for (int kill = 0; kill < 20; ++kill) {
            QProcess writer;
            auto environment = QProcessEnvironment::systemEnvironment();
            environment.insert(QLatin1String(writerVariable), path);
            writer.setProcessEnvironment(environment);
            writer.start(QCoreApplication::applicationFilePath(), {});
            QVERIFY(writer.waitForReadyRead(10000));
            QCOMPARE(writer.readLine(), QByteArray("ready\n"));
            // Waits from 500 µs up to 13,800 µs in steps of 700, so the kills land at different
            // points of the write sequence.
            QThread::usleep(500 + 700 * kill);
            writer.kill();
            // Only when the writer is gone can the file no longer change under the check.
            QVERIFY(writer.waitForFinished(10000));

            QString error;
            const auto store = JsonSettingsStore::open(path, &error);
            QVERIFY2(error.isEmpty(), qPrintable(QStringLiteral("kill %1: %2").arg(kill).arg(error)));
            QString why;
            QVERIFY2(isStateAfterOneWrite(*store, &why), qPrintable(QStringLiteral("kill %1: %2").arg(kill).arg(why)));
        }
    }
};

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // The kill test starts this same program as the writer it kills.
    const auto writerPath = qEnvironmentVariable(writerVariable);
    // Has to come before the tests: a child that got past it would run them and start writers of
    // its own.
    if (!writerPath.isEmpty())
        return runStoreWriter(writerPath);
    JsonSettingsStoreTest test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_json_settings_store.moc"
