/*
 * Paints a radial gradient into a texture smaller than the item, whose size follows the geometry;
 * smoothing hides the enlargement.
 */
#include "kit/soft_glow.h"

#include <QPainter>
#include <QRadialGradient>

#include <cmath>

namespace corvane {

SoftGlow::SoftGlow(QQuickItem *parent)
    : QQuickPaintedItem(parent)
{
    setSmooth(true);
}

void SoftGlow::setColor(const QColor &color)
{
    if (color == m_color)
        return;
    m_color = color;
    Q_EMIT colorChanged();
    update();
}

void SoftGlow::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickPaintedItem::geometryChange(newGeometry, oldGeometry);
    // Rounded up and at least one pixel: a length of 101 gives 26, and an item without size still
    // gets 1.
    const auto side = [](qreal length) { return std::max(1, int(std::ceil(length / downscale))); };
    setTextureSize(QSize(side(newGeometry.width()), side(newGeometry.height())));
}

void SoftGlow::paint(QPainter *painter)
{
    // Relative to the box filled, so a box that is not square gives an ellipse.
    QRadialGradient gradient(QPointF(0.5, 0.5), 0.5);
    gradient.setCoordinateMode(QGradient::ObjectBoundingMode);
    gradient.setColorAt(0, m_color);
    gradient.setColorAt(1, Qt::transparent);
    // Still in item coordinates, since Qt scales the painter to the texture size.
    painter->fillRect(QRectF(0, 0, width(), height()), gradient);
}

} // namespace corvane
