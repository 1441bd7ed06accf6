#include "kit/gradient_text_painter.h"
#include "kit/soft_glow.h"
#include "kit/soft_shadow_painter.h"
#include "kit/spinner_arc.h"
#include "kit/window_glyph.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

using namespace corvane;

namespace {

QImage paintItem(PaintedLook &item, QSizeF size)
{
    item.setSize(size);
    QImage image(size.toSize(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    item.paint(&painter);
    return image;
}

int alphaAt(const QImage &image, int x, int y)
{
    return image.pixelColor(x, y).alpha();
}

} // namespace

// The painted pieces of the visual kit, drawn into pictures and read back.
class PaintedKitTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void windowGlyphsDrawTheirKind()
    {
        WindowGlyph glyph;
        glyph.setColor(Qt::white);
        glyph.setBacking(Qt::blue);
        // The 46 × 42 button's 10-pixel box runs from (18, 16) to (28, 26).
        const auto paint = [&](const char *kind) {
            glyph.setKind(QString::fromLatin1(kind));
            return paintItem(glyph, QSizeF(46, 42));
        };

        const QImage dash = paint("minimize");
        QCOMPARE(dash.pixelColor(23, 20), QColor(Qt::white));
        QCOMPARE(alphaAt(dash, 23, 17), 0);

        const QImage square = paint("maximize");
        QCOMPARE(square.pixelColor(18, 21), QColor(Qt::white));
        QCOMPARE(alphaAt(square, 23, 21), 0); // hollow

        // The front square covers the back one's corner with the backing.
        const QImage restore = paint("restore");
        QCOMPARE(restore.pixelColor(23, 14), QColor(Qt::white)); // back square's top edge, 2 up
        QCOMPARE(restore.pixelColor(22, 20), QColor(Qt::blue));
        QCOMPARE(restore.pixelColor(18, 20), QColor(Qt::white)); // front square's left edge

        const QImage cross = paint("close");
        QVERIFY(alphaAt(cross, 23, 21) > 200);
        QCOMPARE(alphaAt(cross, 23, 17), 0);

        const QImage nothing = paint("fullscreen");
        for (int x = 16; x < 30; ++x)
            QCOMPARE(alphaAt(nothing, x, 21), 0);
    }

    // Through the renderer: a painted look's picture shows and follows a
    // change of look; the glow's quarter-size picture covers all of its item.
    void picturesReachTheWindow()
    {
        QQuickWindow window;
        window.setColor(Qt::black);
        window.resize(200, 120);
        WindowGlyph glyph(window.contentItem());
        glyph.setColor(Qt::white);
        glyph.setKind(QStringLiteral("maximize"));
        glyph.setSize(QSizeF(46, 42));
        SoftGlow glow(window.contentItem());
        glow.setColor(Qt::red);
        glow.setPosition(QPointF(60, 0));
        glow.setSize(QSizeF(140, 120));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        QImage shot = window.grabWindow();
        QCOMPARE(shot.pixelColor(18, 21), QColor(Qt::white)); // the square's left edge
        QCOMPARE(shot.pixelColor(23, 21), QColor(Qt::black)); // hollow
        QCOMPARE(shot.pixelColor(23, 20), QColor(Qt::black));
        // The glow's middle is its colour; its corners fade to nothing.
        QVERIFY(shot.pixelColor(130, 60).red() > 230);
        QVERIFY(shot.pixelColor(62, 2).red() < 10);
        QVERIFY(shot.pixelColor(197, 117).red() < 10);

        glyph.setKind(QStringLiteral("minimize"));
        glow.setColor(Qt::blue);
        shot = window.grabWindow();
        QCOMPARE(shot.pixelColor(23, 20), QColor(Qt::white)); // the dash
        QCOMPARE(shot.pixelColor(18, 16), QColor(Qt::black));
        QVERIFY(shot.pixelColor(130, 60).blue() > 230);
        QCOMPARE(shot.pixelColor(130, 60).red(), 0);
    }

    void spinnerGapTurnsWithTheAngle()
    {
        SpinnerArc spinner;
        spinner.setColor(Qt::white);
        // Points on the ring (radius 22.5 in a 50-pixel box, 2.5-pixel line)
        // half way through the upper-right and lower-left quarters.
        const QPoint upperRight(25 + 16, 25 - 16);
        const QPoint lowerLeft(25 - 16, 25 + 16);

        // From three o'clock, three quarters clockwise: the gap is up and to the right.
        QImage image = paintItem(spinner, QSizeF(50, 50));
        QCOMPARE(alphaAt(image, upperRight.x(), upperRight.y()), 0);
        QVERIFY(alphaAt(image, lowerLeft.x(), lowerLeft.y()) > 200);

        spinner.setAngle(180);
        image = paintItem(spinner, QSizeF(50, 50));
        QVERIFY(alphaAt(image, upperRight.x(), upperRight.y()) > 200);
        QCOMPARE(alphaAt(image, lowerLeft.x(), lowerLeft.y()), 0);
    }

    void gradientTextSizesItselfAndRunsLeftToRight()
    {
        GradientTextPainter text;
        QFont font;
        font.setPixelSize(30);
        font.setBold(true);
        text.setFont(font);
        text.setText(QStringLiteral("HHHHHH"));
        text.setStartColor(Qt::red);
        text.setMiddleColor(Qt::green);
        text.setEndColor(Qt::blue);
        const QFontMetricsF metrics(font);
        QCOMPARE(text.implicitWidth(), metrics.horizontalAdvance(QStringLiteral("HHHHHH")));
        QCOMPARE(text.implicitHeight(), metrics.height());

        const QImage image = paintItem(text, QSizeF(text.implicitWidth(), text.implicitHeight()));
        // The glyphs' tops touch the item's top.
        int firstRow = -1;
        for (int y = 0; y < image.height() && firstRow < 0; ++y)
            for (int x = 0; x < image.width() && firstRow < 0; ++x)
                if (alphaAt(image, x, y) > 128)
                    firstRow = y;
        QVERIFY2(firstRow >= 0 && firstRow <= 1, qPrintable(QString::number(firstRow)));

        // Sampled through the stems of the first and the last H.
        const auto redOverBlue = [&](int x) {
            for (int y = 0; y < image.height(); ++y) {
                const QColor colour = image.pixelColor(x, y);
                if (colour.alpha() == 255)
                    return colour.red() - colour.blue();
            }
            return 0;
        };
        const int firstStem = int(metrics.leftBearing(QLatin1Char('H'))) + 2;
        const int lastStem = int(image.width() - metrics.rightBearing(QLatin1Char('H'))) - 3;
        QVERIFY(redOverBlue(firstStem) > 150);
        QVERIFY(redOverBlue(lastStem) < -150);
    }

    void softShadowFadesOutInsideItsReach()
    {
        SoftShadowPainter shadow;
        shadow.setColor(QColor(0, 0, 0, 128));
        shadow.setCornerRadius(10);
        shadow.setBlur(20);
        QCOMPARE(shadow.reach(), 11.0);
        const QImage image = paintItem(shadow, QSizeF(100 + 22, 60 + 22));

        // Under the shape every layer adds up; outwards each step loses one.
        const int middle = image.height() / 2;
        const int under = alphaAt(image, 60, middle);
        QVERIFY(under > alphaAt(image, 8, middle));
        QVERIFY(alphaAt(image, 8, middle) > alphaAt(image, 3, middle));
        QVERIFY(under < 128 * 3 / 2);
        // Nothing reaches the item's edge, so nothing is cut off there.
        for (int y = 0; y < image.height(); ++y)
            QCOMPARE(alphaAt(image, 0, y), 0);
        for (int x = 0; x < image.width(); ++x)
            QCOMPARE(alphaAt(image, x, image.height() - 1), 0);
    }

    // Laid in pixel by pixel, or painted as outlines where that cannot be
    // done (here a picture of another pixel format), the shadow is the same.
    void softShadowIsTheSameEitherWay()
    {
        SoftShadowPainter shadow;
        shadow.setColor(QColor(140, 90, 255, 160));
        shadow.setCornerRadius(14);
        shadow.setBlur(30);
        shadow.setSize(QSizeF(200, 130));
        const auto shadowOn = [&](QImage::Format format, qreal scale) {
            QImage image(200, 130, format);
            image.fill(QColor(20, 40, 90));
            QPainter painter(&image);
            painter.scale(scale, scale);
            shadow.paint(&painter);
            painter.end();
            return image.convertToFormat(QImage::Format_ARGB32);
        };
        for (const qreal scale : { 1.0, 0.5 }) {
            const QImage direct = shadowOn(QImage::Format_ARGB32_Premultiplied, scale);
            const QImage outlined = shadowOn(QImage::Format_ARGB32, scale);
            int worst = 0;
            for (int y = 0; y < direct.height(); ++y)
                for (int x = 0; x < direct.width(); ++x) {
                    const QRgb a = direct.pixel(x, y);
                    const QRgb b = outlined.pixel(x, y);
                    worst = std::max({ worst, std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                        std::abs(qBlue(a) - qBlue(b)) });
                }
            QVERIFY2(worst <= 4, qPrintable(QString::number(worst)));
            // The shadow is there at all.
            QVERIFY(direct.pixel(QPoint(100, 65) * scale) != direct.pixel(199, 129));
        }
    }
};

QTEST_MAIN(PaintedKitTest)
#include "tst_painted_kit.moc"
