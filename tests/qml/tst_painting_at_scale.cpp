#include "kit/painted_look.h"
#include "main.h"

#include <QGuiApplication>
#include <QPainter>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QTest>

#include <cmath>
#include <memory>

using namespace corvane;

namespace {

// How far two pictures of the same scene differ: the mean difference of
// their grey levels, 0 for the same picture.
double meanDifference(const QImage &a, const QImage &b)
{
    double sum = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x)
            sum += std::abs(qGray(a.pixel(x, y)) - qGray(b.pixel(x, y)));
    }
    return sum / (a.width() * a.height());
}

// The window's scene with only `look` painted on white at `position`,
// drawn at `scale` and brought to `size`, as a renderer would stretch it.
QImage paintedScene(PaintedLook &look, QPointF position, qreal scale, QSize size, Qt::TransformationMode mode)
{
    QImage picture((QSizeF(size) / 2 * scale).toSize(), QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::white);
    {
        QPainter painter(&picture);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.scale(scale, scale);
        painter.translate(position);
        look.paint(&painter);
    }
    return picture.size() == size ? picture : picture.scaled(size, Qt::IgnoreAspectRatio, mode);
}

} // namespace

// Painted looks at a display scale of 200 %: drawn at device pixels, so an
// edge stays as sharp as the painter makes it, wherever the item stands.
class PaintingAtScaleTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        registerQmlTypes();
        m_view.engine()->addImportPath(QStringLiteral("qrc:/"));
        m_view.setColor(Qt::white);
        m_view.resize(120, 120);
        m_view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&m_view));
        QCOMPARE(m_view.devicePixelRatio(), 2.0);
    }

    void logoIsPaintedAtDevicePixels_data()
    {
        QTest::addColumn<qreal>("position");
        QTest::addRow("whole pixels") << 10.0;
        QTest::addRow("between logical pixels") << 10.5;
    }

    void logoIsPaintedAtDevicePixels()
    {
        QFETCH(qreal, position);
        QQmlComponent component(m_view.engine());
        component.setData("import Corvane\nCvLogoPainter { width: 64; height: 64 }", QUrl("qrc:/test/Logo.qml"));
        std::unique_ptr<QQuickItem> logo(qobject_cast<QQuickItem *>(component.create()));
        QVERIFY2(logo, qPrintable(component.errorString()));
        logo->setParentItem(m_view.contentItem());
        logo->setPosition(QPointF(position, position));

        // What a picture painted at 100 % and stretched to 200 % looks like.
        auto &look = *static_cast<PaintedLook *>(logo.get());
        const QPointF at(position, position);
        const QSize device = m_view.size() * 2;
        const QImage sharp = paintedScene(look, at, 2, device, Qt::FastTransformation);
        QImage shown;
        // The first frames may still show the window without the logo.
        QVERIFY(QTest::qWaitFor([&] {
            shown = m_view.grabWindow().convertToFormat(QImage::Format_ARGB32_Premultiplied);
            const QPoint middle = ((at + QPointF(32, 32)) * 2).toPoint();
            return shown.size() == device && qGray(shown.pixel(middle)) < 200;
        }));
        const double shownOff = meanDifference(shown, sharp);
        // A picture painted at 100 % and stretched, either way a renderer
        // may stretch it, is visibly off.
        for (const auto mode : { Qt::FastTransformation, Qt::SmoothTransformation }) {
            const double stretchedOff = meanDifference(paintedScene(look, at, 1, device, mode), sharp);
            QVERIFY2(shownOff * 3 < stretchedOff,
                qPrintable(QStringLiteral("shown %1, stretched %2").arg(shownOff).arg(stretchedOff)));
        }
    }

private:
    QQuickView m_view;
};

int main(int argc, char **argv)
{
    // The scale must be known before the application starts.
    qputenv("QT_SCALE_FACTOR", "2");
    QGuiApplication app(argc, argv);
    PaintingAtScaleTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_painting_at_scale.moc"
