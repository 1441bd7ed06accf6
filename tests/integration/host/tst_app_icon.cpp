#include <QImageReader>
#include <QTest>

// The icon the build makes for the executable: every size Windows asks
// for, each a picture of the logo rather than an empty square.
class AppIconTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void holdsTheLogoAtEverySize()
    {
        QImageReader reader(CORVANE_BINARY_DIR "/host/corvane.ico", "ico");
        QVERIFY2(reader.canRead(), qPrintable(reader.errorString()));
        QList<int> sides;
        for (int index = 0; index < reader.imageCount(); ++index) {
            QVERIFY(reader.jumpToImage(index));
            const QImage picture = reader.read();
            QVERIFY2(!picture.isNull(), qPrintable(reader.errorString()));
            QCOMPARE(picture.width(), picture.height());
            const int side = picture.width();
            sides << side;
            // The logo's rounded square: clear corners, and left of the
            // power symbol the opaque dark of its inner disc.
            QCOMPARE(qAlpha(picture.pixel(0, 0)), 0);
            QCOMPARE(qAlpha(picture.pixel(side - 1, side - 1)), 0);
            const QColor middle = picture.pixelColor(side * 32 / 100, side / 2);
            QCOMPARE(middle.alpha(), 255);
            QVERIFY2(middle.lightness() < 96, qPrintable(middle.name()));
        }
        QCOMPARE(sides, (QList<int> { 16, 24, 32, 48, 64, 128, 256 }));
    }
};

QTEST_GUILESS_MAIN(AppIconTest)
#include "tst_app_icon.moc"
