#include "kit/cv_logo_painter.h"

#include <QImage>
#include <QPainter>
#include <QTest>

#include <cmath>

using namespace corvane;

namespace {

QImage paintLogo(int width, int height)
{
    CvLogoPainter logo;
    logo.setSize(QSizeF(width, height));
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    logo.paint(&painter);
    return image;
}

// Colour at a point of the 100-unit design, in an image of the logo drawn
// into a square of `side` pixels placed at `origin`.
QColor at(const QImage &image, QPointF origin, qreal side, QPointF design)
{
    // The pixel that covers the point, not the nearest corner.
    const QPointF point = origin + design * side / 100;
    return image.pixelColor(int(std::floor(point.x())), int(std::floor(point.y())));
}

bool near(const QColor &a, const QColor &b, int tolerance = 40)
{
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue()) <= tolerance;
}

} // namespace

class CvLogoPainterTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void keepsTheDesignAtAnySize_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addRow("40 px") << 40 << 40;
        QTest::addRow("76 px, as on the login page") << 76 << 76;
        QTest::addRow("300 px") << 300 << 300;
        QTest::addRow("wide box: centred square") << 300 << 120;
    }

    void keepsTheDesignAtAnySize()
    {
        QFETCH(int, width);
        QFETCH(int, height);
        const QImage image = paintLogo(width, height);
        const qreal side = std::min(width, height);
        const QPointF origin((width - side) / 2, (height - side) / 2);
        const QColor green(0x2FD483);
        const QColor blue(0x5B8CFF);

        // The ring: green on the left, blue on the right.
        QVERIFY(near(at(image, origin, side, { 16.5, 50 }), green, 90));
        QVERIFY(near(at(image, origin, side, { 83.5, 50 }), blue, 90));
        // The power symbol's stem and the bottom of its arc.
        QVERIFY(near(at(image, origin, side, { 50, 42 }), green, 90));
        QVERIFY(near(at(image, origin, side, { 50, 62.8 }), green, 90));
        // Its gap faces up: beside the stem there is the inner disc, not green.
        QVERIFY(!near(at(image, origin, side, { 45, 41 }), green, 120));
        // Outside the rounded square the picture is empty.
        QCOMPARE(image.pixelColor(origin.toPoint()).alpha(), 0);
        if (width > height)
            QCOMPARE(image.pixelColor(2, height / 2).alpha(), 0);
    }
};

QTEST_MAIN(CvLogoPainterTest)
#include "tst_cv_logo_painter.moc"
