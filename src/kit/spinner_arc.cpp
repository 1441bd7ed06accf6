/*
 * Draws the arc afresh from the current colour, stroke width and angle at each paint.
 */
#include "kit/spinner_arc.h"

#include <QPainter>
#include <QPen>

namespace corvane {

SpinnerArc::SpinnerArc(QQuickItem *parent)
    : PaintedLook(parent)
{
    setAntialiasing(true);
}

void SpinnerArc::paint(QPainter *painter)
{
    // The stroke straddles the circle's line, so at width 2.5 its outer edge stays 1.25 inside the
    // item.
    const qreal inset = m_strokeWidth;
    const QRectF circle = boundingRect().adjusted(inset, inset, -inset, -inset);
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(QPen(m_color, m_strokeWidth, Qt::SolidLine, Qt::RoundCap));
    // QPainter counts sixteenths of a degree, anticlockwise.
    painter->drawArc(circle, int(-m_angle * 16), -270 * 16);
}

} // namespace corvane
