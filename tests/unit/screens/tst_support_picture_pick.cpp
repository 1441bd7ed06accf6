/*
 * Runs the picture picker with a fake desktop that returns a prepared choice, and checks the bytes
 * read and the notice for the user. Real files in a temporary folder cover the size limit, empty
 * and missing files and a folder. A choice given up by the user must yield neither bytes nor a
 * notice.
 */
#include "fake_clock.h"
#include "fake_desktop.h"
#include "screens/support/support_picture_pick.h"
#include "sync_await.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace corvane;
using namespace corvane::test;

namespace {

const QString kTooLarge = QStringLiteral("Картинка больше 4 МБ — выберите поменьше");
const QString kUnreadable = QStringLiteral("Не удалось прочитать картинку — выберите другую");

} // namespace

class SupportPicturePickTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Runs before the data function below, which writes its files into this folder.
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    void pick_data()
    {
        QTest::addColumn<std::optional<QString>>("picked");
        // The expected number of bytes, with -1 for no bytes at all, so that a refusal cannot be
        // mistaken for an empty result.
        QTest::addColumn<qint64>("bytes");
        QTest::addColumn<QString>("notice");

        // Ends the run if the file cannot be written in full, since a short file would quietly
        // test another case. QVERIFY does not fit here: it returns without a value.
        const auto file = [this](const QString &name, qint64 size) {
            QFile made(m_dir.filePath(name));
            if (!made.open(QIODevice::WriteOnly) || made.write(QByteArray(size, 'x')) != size)
                qFatal("could not write the test picture");
            return std::optional<QString>(made.fileName());
        };
        // The limit itself is allowed: 4 × 1024 × 1024 = 4194304 bytes pass, and 4194305 do not.
        QTest::addRow("exactly 4 MiB → accepted") << file("limit.png", 4194304) << qint64(4194304) << "";
        QTest::addRow("one byte more → refused with the snack bar")
            << file("over.png", 4194305) << qint64(-1) << kTooLarge;
        QTest::addRow("a small picture → its bytes") << file("small.jpg", 10) << qint64(10) << "";
        // A cancelled dialog gives no value and the next row an empty path; both must stay silent.
        QTest::addRow("dialog cancelled → nothing, said nothing") << std::optional<QString>() << qint64(-1) << "";
        QTest::addRow("no file chosen → nothing, said nothing") << std::optional<QString>("") << qint64(-1) << "";
        QTest::addRow("a file that is gone → unreadable")
            << std::optional<QString>(m_dir.filePath("gone.png")) << qint64(-1) << kUnreadable;
        QTest::addRow("an empty file → unreadable") << file("empty.png", 0) << qint64(-1) << kUnreadable;
        QTest::addRow("a folder → unreadable") << std::optional<QString>(m_dir.path()) << qint64(-1) << kUnreadable;
    }
    void pick()
    {
        QFETCH(std::optional<QString>, picked);
        QFETCH(qint64, bytes);
        FakeClock clock;
        FakeDesktop desktop;
        desktop.pickedFile = picked;
        // Drives the coroutine to its end on this thread before the result is examined.
        const SupportPicturePick pick = syncAwait(clock, pickSupportImage(desktop));
        QCOMPARE(pick.bytes ? qint64(pick.bytes->size()) : qint64(-1), bytes);
        QTEST(pick.notice, "notice");
    }

private:
    // Removes the folder and its files when the test object is destroyed.
    QTemporaryDir m_dir;
};

QTEST_GUILESS_MAIN(SupportPicturePickTest)
#include "tst_support_picture_pick.moc"
