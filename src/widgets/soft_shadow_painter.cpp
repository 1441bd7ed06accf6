/*
 * Draws a blurred shadow without a blur filter, by stacking translucent rounded rectangles that
 * grow outwards; where more of them overlap the shadow is darker.
 */
#include "widgets/soft_shadow_painter.h"

#include <QPainter>

namespace corvane {

namespace {

constexpr int kLayers = 8;

} // namespace

void paintSoftShadow(QPainter &painter, const QRectF &shape, qreal cornerRadius, qreal blur, const QColor &colour)
{
    // Overlapping layers add up to about 1.5 times the colour's own alpha in the middle.
    QColor layer = colour;
    // An alpha of 0.4 gives each layer 0.4 / 8 * 1.5 = 0.075.
    layer.setAlphaF(float(colour.alphaF() / kLayers * 1.5));
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(layer);
    for (int index = 1; index <= kLayers; ++index) {
        // With a blur of 16 the layers reach 1, 2 and so on up to 8 beyond the shape.
        const qreal spread = blur / 2 * index / kLayers;
        const qreal radius = cornerRadius + spread;
        painter.drawRoundedRect(shape.adjusted(-spread, -spread, spread, spread), radius, radius);
    }
    painter.restore();
}

SoftShadowPainter::SoftShadowPainter(QQuickItem *parent)
    : PaintedLook(parent)
{
    setAntialiasing(true);
}

void SoftShadowPainter::paint(QPainter *painter)
{
    // The shape is smaller than the item, which leaves a margin for the outer layers.
    const qreal inset = reach();
    paintSoftShadow(*painter, boundingRect().adjusted(inset, inset, -inset, -inset), m_cornerRadius, m_blur, m_color);
}

} // namespace corvane
