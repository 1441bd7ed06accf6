/*
 * Checks that writePrivateFile leaves a regular file with the given content and mode 600, whatever
 * stood at its name before. Each row prepares the path in another way: no folder, an older file, a
 * link to an existing file, or a link to nothing. The function answers an empty string on success
 * and an error text otherwise.
 */
#include "platform/private_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

using namespace corvane;

namespace {

// The mode's "rwx" bits as octal digits: "600" for a private file.
QString modeOf(const QString &path)
{
    // Each digit adds 4 for read, 2 for write and 1 for execute, so rw------- gives 6, 0, 0.
    const auto permissions = QFileInfo(path).permissions();
    const auto digit = [permissions](QFile::Permission read, QFile::Permission write, QFile::Permission exe) {
        return QString::number(
            (permissions & read ? 4 : 0) + (permissions & write ? 2 : 0) + (permissions & exe ? 1 : 0));
    };
    return digit(QFile::ReadOwner, QFile::WriteOwner, QFile::ExeOwner)
        + digit(QFile::ReadGroup, QFile::WriteGroup, QFile::ExeGroup)
        + digit(QFile::ReadOther, QFile::WriteOther, QFile::ExeOther);
}

} // namespace

class TestPrivateFile : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void writesForTheUserAlone_data()
    {
        QTest::addColumn<QString>("before"); // what stands at the file's name beforehand
        QTest::addRow("no folder yet") << "nothing";
        QTest::addRow("an older file readable by everybody") << "file";
        QTest::addRow("a link to somebody else's file") << "link";
        QTest::addRow("a dangling link, to plant a file of the linker's choice") << "dangling link";
    }

    void writesForTheUserAlone()
    {
        QFETCH(QString, before);
        QTemporaryDir root;
        const QString folder = root.filePath("run/user");
        const QString path = QDir(folder).filePath("corvane-xray.json");
        const QString theirs = root.filePath("theirs.txt");
        if (before != "nothing")
            QVERIFY(QDir().mkpath(folder));
        if (before == "file") {
            QFile old(path);
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write("older");
            old.close();
            // Readable by others beforehand, so a result of 600 shows that the old file's mode was
            // not kept.
            QVERIFY(old.setPermissions(old.permissions() | QFile::ReadOther));
        }
        if (before == "link") {
            QFile their(theirs);
            QVERIFY(their.open(QIODevice::WriteOnly));
            their.write("their own");
        }
        // Covers both link rows. Only the "link" row has created the target; in the other one the
        // link points at nothing.
        if (before.endsWith("link"))
            QVERIFY(QFile::link(theirs, path));

        QCOMPARE(writePrivateFile(folder, "corvane-xray.json", "{\"secret\":1}"), QString());

        QVERIFY(!QFileInfo(path).isSymLink());
        QFile written(path);
        QVERIFY(written.open(QIODevice::ReadOnly));
        QCOMPARE(written.readAll(), QByteArray("{\"secret\":1}"));
        QCOMPARE(modeOf(path), "600");
        // Checked only where the function made the folder itself; in the other rows mkpath above
        // chose the mode.
        if (before == "nothing")
            QCOMPARE(modeOf(folder), "700");
        // What the link pointed at is untouched, and nothing was planted.
        QFile their(theirs);
        if (before == "link") {
            QVERIFY(their.open(QIODevice::ReadOnly));
            QCOMPARE(their.readAll(), QByteArray("their own"));
        } else {
            // In the dangling row, writing through the link would have created this file.
            QVERIFY(!their.exists());
        }
        // QDir::System makes the listing include broken links too, so such a leftover would show
        // up beside the file.
        QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System),
            QStringList { "corvane-xray.json" });
    }

    void aFolderThatCannotBeMadeIsReported()
    {
        QTemporaryDir root;
        // A plain file in the place of the parent folder makes creation fail for root as well,
        // which a permission bit would not.
        const QString blocker = root.filePath("blocker");
        QFile file(blocker);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        QCOMPARE(writePrivateFile(QDir(blocker).filePath("run"), "x.json", "{}"),
            QStringLiteral("cannot create the folder %1").arg(QDir(blocker).filePath("run")));
    }
};

QTEST_GUILESS_MAIN(TestPrivateFile)
#include "tst_private_file.moc"
