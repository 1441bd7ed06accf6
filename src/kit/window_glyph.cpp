#include "kit/window_glyph.h"

#include <QPainter>
#include <QPen>

namespace corvane {

namespace {

// A square outline whose line lies inside `square`.
void outline(QPainter &painter, const QRectF &square, const QBrush &fill)
{
    const qreal half = WindowGlyph::line / 2;
    painter.setBrush(fill);
    painter.drawRect(square.adjusted(half, half, -half, -half));
}

} // namespace

WindowGlyph::WindowGlyph(QQuickItem *parent)
    : PaintedLook(parent)
{
    setAntialiasing(true);
}

void WindowGlyph::paint(QPainter *painter)
{
    const QRectF glyph((width() - box) / 2, (height() - box) / 2, box, box);
    // Squares and the dash sit on whole pixels, crisp; only the cross's
    // slanted strokes are smoothed.
    painter->setRenderHint(QPainter::Antialiasing, m_kind == QLatin1String("close"));
    painter->setPen(QPen(m_color, line));
    if (m_kind == QLatin1String("minimize")) {
        painter->fillRect(QRectF(glyph.left(), glyph.center().y() - line / 2, box, line), m_color);
    } else if (m_kind == QLatin1String("maximize")) {
        outline(*painter, glyph, Qt::NoBrush);
    } else if (m_kind == QLatin1String("restore")) {
        // Two squares of 8, the back one 2 up and 2 to the right.
        const qreal side = box - 2;
        outline(*painter, QRectF(glyph.left() + 2, glyph.top() - 2, side, side), Qt::NoBrush);
        outline(*painter, QRectF(glyph.topLeft(), QSizeF(side, side)), m_backing);
    } else if (m_kind == QLatin1String("close")) {
        painter->drawLine(glyph.topLeft(), glyph.bottomRight());
        painter->drawLine(glyph.topRight(), glyph.bottomLeft());
    }
}

} // namespace corvane
