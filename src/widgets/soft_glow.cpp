#include "widgets/soft_glow.h"

#include <QPainter>
#include <QRadialGradient>


namespace corvane {

SoftGlow::SoftGlow(QQuickItem *parent)
    : PaintedLook(parent)
{
    setSmooth(true);
    setPictureScale(1.0 / downscale);
}

void SoftGlow::paint(QPainter *painter)
{
    // Relative to the box filled, so a box that is not square gives an ellipse.
    QRadialGradient gradient(QPointF(0.5, 0.5), 0.5);
    gradient.setCoordinateMode(QGradient::ObjectBoundingMode);
    gradient.setColorAt(0, m_color);
    gradient.setColorAt(1, Qt::transparent);
    painter->fillRect(QRectF(0, 0, width(), height()), gradient);
}

} // namespace corvane
