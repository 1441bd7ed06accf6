/*
 * Paints a two-coloured picture through the item into an off-screen image and names the colours
 * found at chosen points. The halves show which part of the picture landed where, and transparent
 * points show rounded corners and empty bands. A second test follows the item's implicit size as
 * its picture changes.
 */
#include "screens/support/support_picture_face.h"

#include <QPainter>
#include <QTest>

using namespace corvane;

namespace {

// 200 × 100: red on the left half, blue on the right.
QImage halves()
{
    QImage image(200, 100, QImage::Format_RGB32);
    image.fill(Qt::red);
    // The temporary painter is destroyed at the end of this statement, so the image is no longer
    // being painted on when it is returned.
    QPainter(&image).fillRect(100, 0, 100, 100, Qt::blue);
    return image;
}

// Transparency is tested first because the colour of an invisible pixel means nothing. Colours
// that are neither clearly red nor clearly blue, such as a smoothed edge, read as "blend".
QString colourAt(const QImage &painted, int x, int y)
{
    const QColor c = painted.pixelColor(x, y);
    if (c.alpha() == 0)
        return QStringLiteral("none");
    if (c.red() > 200 && c.blue() < 50)
        return QStringLiteral("red");
    if (c.blue() > 200 && c.red() < 50)
        return QStringLiteral("blue");
    return QStringLiteral("blend");
}

} // namespace

class SupportPictureFaceTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void paintsCroppedOrWhole_data()
    {
        QTest::addColumn<bool>("crop");
        QTest::addColumn<QStringList>("expected");
        // Probes: the square's top-left corner, near its top edge, just
        // inside where a centred picture's top-left corner would be, the
        // left and the right of the middle row.
        QTest::addRow("cropped: the middle of the picture fills the square, corners rounded")
            << true << QStringList { "none", "red", "red", "red", "blue" };
        // Shown whole, the picture shrinks to 100 × 50 and leaves bands of 25 rows. The probe at
        // (30, 5) hits a band, and (1, 26) the rounded corner just inside the picture.
        QTest::addRow("whole: centred with bands above and below, its own corners rounded")
            << false << QStringList { "none", "none", "none", "red", "blue" };
    }
    void paintsCroppedOrWhole()
    {
        QFETCH(bool, crop);
        QFETCH(QStringList, expected);
        SupportPictureFace face;
        face.setSize(QSizeF(100, 100));
        face.setImage(halves());
        face.setRadius(12);
        face.setCrop(crop);
        QImage painted(100, 100, QImage::Format_ARGB32_Premultiplied);
        painted.fill(Qt::transparent);
        {
            // The inner block ends the painter before the pixels are read.
            QPainter painter(&painted);
            face.paint(&painter);
        }
        const QStringList seen { colourAt(painted, 1, 1), colourAt(painted, 30, 5), colourAt(painted, 1, 26),
            colourAt(painted, 10, 50), colourAt(painted, 90, 50) };
        QCOMPARE(seen, expected);
    }

    void itsNaturalSizeIsThePictures()
    {
        SupportPictureFace face;
        face.setImage(halves());
        QCOMPARE(QSizeF(face.implicitWidth(), face.implicitHeight()), QSizeF(200, 100));
        // A null picture must take the implicit size back to zero and not leave the old one.
        face.setImage(QImage());
        QCOMPARE(QSizeF(face.implicitWidth(), face.implicitHeight()), QSizeF(0, 0));
    }
};

QTEST_MAIN(SupportPictureFaceTest)
#include "tst_support_picture_face.moc"
