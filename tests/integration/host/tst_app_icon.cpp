#include <QImageReader>
#include <QTest>

namespace {

// The logo's rounded square: clear corners, and left of the power symbol
// the opaque dark of its inner disc.
void checkIsTheLogo(const QImage &picture)
{
    QCOMPARE(picture.width(), picture.height());
    const int side = picture.width();
    QCOMPARE(qAlpha(picture.pixel(0, 0)), 0);
    QCOMPARE(qAlpha(picture.pixel(side - 1, side - 1)), 0);
    const QColor middle = picture.pixelColor(side * 32 / 100, side / 2);
    QCOMPARE(middle.alpha(), 255);
    QVERIFY2(middle.lightness() < 96, qPrintable(middle.name()));
}

} // namespace

// The icons the build makes: for the executable every size Windows asks
// for, for the Linux desktop entry one large picture; each a picture of the
// logo rather than an empty square.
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
            checkIsTheLogo(picture);
            sides << picture.width();
        }
        QCOMPARE(sides, (QList<int> { 16, 24, 32, 48, 64, 128, 256 }));
    }

    void desktopEntryIconIsTheLargeLogo()
    {
        const QImage picture(CORVANE_BINARY_DIR "/host/corvane.png", "png");
        QVERIFY(!picture.isNull());
        QCOMPARE(picture.width(), 256);
        checkIsTheLogo(picture);
    }
};

QTEST_GUILESS_MAIN(AppIconTest)
#include "tst_app_icon.moc"
