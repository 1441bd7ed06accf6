/*
 * Feeds LineSplitter byte chunks cut at awkward places and checks the lines that come out. feed()
 * returns the lines completed so far, and finish() hands over the unfinished rest, or an empty
 * list if there is none.
 */
#include "platform/line_splitter.h"

#include <QTest>

using namespace corvane;

class LineSplitterTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void cutsLinesHoweverTheBytesArrive_data()
    {
        QTest::addColumn<QList<QByteArray>>("chunks");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QStringList>("last");
        QTest::addRow("whole lines") << QList<QByteArray> { "a\nb\n" } << QStringList { "a", "b" } << QStringList {};
        QTest::addRow("a line split over chunks, CR LF")
            << QList<QByteArray> { "fir", "st\r", "\nsec" } << QStringList { "first" } << QStringList { "sec" };
        QTest::addRow("empty lines kept")
            << QList<QByteArray> { "\n\nx\n" } << QStringList { "", "", "x" } << QStringList {};
        // The letter "о" is the two bytes D0 BE, which arrive in separate chunks; decoding chunk
        // by chunk would spoil it.
        QTest::addRow("UTF-8 split inside a character")
            << QList<QByteArray> { "Ядр", "\xd0", "\xbe\n" } << QStringList { "Ядро" } << QStringList {};
    }

    void cutsLinesHoweverTheBytesArrive()
    {
        QFETCH(QList<QByteArray>, chunks);
        QFETCH(QStringList, lines);
        QFETCH(QStringList, last);
        LineSplitter splitter;
        QStringList seen;
        for (const QByteArray &chunk : chunks)
            seen << splitter.feed(chunk);
        QCOMPARE(seen, lines);
        QCOMPARE(splitter.finish(), last);
    }

    // A child that prints without end, a byte at a time or all at once,
    // never makes the held-back rest outgrow one line's bound.
    void endlessLineComesInBoundedPieces()
    {
        const qsizetype bound = LineSplitter::maxLineBytes;
        LineSplitter trickle;
        qsizetype pieces = 0;
        // Three full pieces come out and 10 bytes stay held back; the "z" and newline then
        // complete an 11-character line.
        for (qsizetype i = 0; i < 3 * bound + 10; ++i) {
            for (const QString &piece : trickle.feed("y")) {
                QCOMPARE(piece.size(), bound);
                ++pieces;
            }
        }
        QCOMPARE(pieces, 3);
        QCOMPARE(trickle.feed("z\n"), QStringList { QString(10, 'y') + 'z' });

        LineSplitter flood;
        // One chunk gives two pieces of the full bound, the 5 left before the newline, and "end"
        // held back for finish().
        const QStringList all = flood.feed(QByteArray(2 * bound + 5, 'x') + "\nend");
        QCOMPARE(all.size(), 3);
        QCOMPARE(all[0].size(), bound);
        QCOMPARE(all[2], QString(5, 'x'));
        QCOMPARE(flood.finish(), QStringList { "end" });
    }
};

QTEST_GUILESS_MAIN(LineSplitterTest)
#include "tst_line_splitter.moc"
