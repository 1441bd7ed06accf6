/*
 * Checks the folder through which small files are handed over: two JSON lists, apps.json and
 * servers.json, and two marker files, run and stop. Each test builds a folder path below a
 * temporary base, lets AdapterFolder write, and reads the bytes back from disk. Failures are
 * provoked with real obstacles in the file system and must surface as AdapterFolderError.
 */
#include "tunnel/adapter_folder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace corvane;

namespace {

// Gives a marker text when the file cannot be opened, so that a missing file is not mistaken for
// an empty one.
QByteArray contentOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

} // namespace

class AdapterFolderTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void userDirIsBelowProgramData()
    {
        Paths paths;
        paths.programData = QStringLiteral("C:\\ProgramData");
        // Only the parts appended to programData use the platform's separator, so the expected
        // text is built with it instead of a fixed backslash.
        const QChar separator = QDir::separator();
        QCOMPARE(userDir(paths), QStringLiteral("C:\\ProgramData%1Corvane%1user").arg(separator));
    }

    void writesEachFileWholeIntoAFolderItCreates()
    {
        QTemporaryDir base;
        Paths paths;
        // Neither level exists yet, so the first write has to create the whole chain of folders.
        paths.programData = base.filePath(QStringLiteral("missing/parents"));
        const AdapterFolder folder(userDir(paths));
        folder.writeApps({ QStringLiteral("Browser.exe"), QStringLiteral("Игра \"2\".exe") });
        // An empty list is still written, as "[]", rather than leaving the file out.
        folder.writeServers({});
        folder.writeRun();
        folder.writeStop();
        const QDir dir(folder.dir());
        QCOMPARE(
            contentOf(dir.filePath("apps.json")), QStringLiteral("[\"Browser.exe\",\"Игра \\\"2\\\".exe\"]").toUtf8());
        QCOMPARE(contentOf(dir.filePath("servers.json")), QByteArray("[]"));
        QCOMPARE(contentOf(dir.filePath("run")), QByteArray("1"));
        QCOMPARE(contentOf(dir.filePath("stop")), QByteArray("1"));

        // Second writes in both directions: servers.json grows and apps.json shrinks to "[]". Any
        // tail of the longer old text would show up in the comparison.
        folder.writeServers({ QStringLiteral("198.51.100.7"), QStringLiteral("2001:db8::1") });
        folder.writeApps({});
        QCOMPARE(contentOf(dir.filePath("servers.json")), QByteArray(R"(["198.51.100.7","2001:db8::1"])"));
        QCOMPARE(contentOf(dir.filePath("apps.json")), QByteArray("[]"));
        // Hidden files are listed too, so a temporary file left behind by a write would fail the
        // test.
        QCOMPARE(dir.entryList(QDir::Files | QDir::Hidden, QDir::Name),
            (QStringList { "apps.json", "run", "servers.json", "stop" }));
    }

    void failuresAreReported_data()
    {
        QTest::addColumn<QString>("blocker"); // a file put where a folder must be, or the reverse
        QTest::addColumn<QString>("expected");
        QTest::addRow("folder cannot be created") << "Corvane"
                                                  << "the folder cannot be created";
        QTest::addRow("file cannot be replaced") << "Corvane/user/run/"
                                                 << "cannot write run in";
    }

    void failuresAreReported()
    {
        QFETCH(QString, blocker);
        QFETCH(QString, expected);
        QTemporaryDir base;
        // A trailing slash asks for a directory. "Corvane/user/run/" occupies the name of the run
        // file, while a plain "Corvane" becomes a file where the parent folder should be.
        if (blocker.endsWith(QLatin1Char('/'))) {
            QVERIFY(QDir(base.path()).mkpath(blocker));
        } else {
            QFile file(base.filePath(blocker));
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        const AdapterFolder folder(QDir(base.path()).filePath(QStringLiteral("Corvane/user")));
        try {
            folder.writeRun();
            QFAIL("the write claimed success");
        } catch (const AdapterFolderError &error) {
            QVERIFY2(QString::fromUtf8(error.what()).contains(expected), error.what());
        }
    }
};

QTEST_GUILESS_MAIN(AdapterFolderTest)
#include "tst_adapter_folder.moc"
