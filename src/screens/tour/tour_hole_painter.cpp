/*
 * Paints a translucent shade over the item, leaving out a rounded hole and drawing a ring around
 * it. The setters ignore unchanged values; a real change emits its signal and schedules a repaint,
 * and paint works from the stored values alone.
 */
#include "screens/tour/tour_hole_painter.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace corvane {

namespace {

// A corner radius larger than half the shorter side means "fully round".
QPainterPath roundedRect(const QRectF &rect, qreal radius)
{
    // With radius 999, a 200 by 100 rectangle gets 50, which makes its short ends half circles.
    const qreal r = std::min(radius, std::min(rect.width(), rect.height()) / 2);
    QPainterPath path;
    path.addRoundedRect(rect, r, r);
    return path;
}

} // namespace

TourHolePainter::TourHolePainter(QQuickItem *parent)
    : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

void TourHolePainter::setHasHole(bool hasHole)
{
    if (m_hasHole == hasHole)
        return;
    m_hasHole = hasHole;
    Q_EMIT holeChanged();
    update();
}

void TourHolePainter::setHole(const QRectF &hole)
{
    if (m_hole == hole)
        return;
    m_hole = hole;
    Q_EMIT holeChanged();
    update();
}

void TourHolePainter::setRadius(qreal radius)
{
    if (qFuzzyCompare(m_radius, radius))
        return;
    m_radius = radius;
    Q_EMIT holeChanged();
    update();
}

void TourHolePainter::setPulse(qreal pulse)
{
    if (qFuzzyCompare(m_pulse, pulse))
        return;
    m_pulse = pulse;
    Q_EMIT pulseChanged();
    // Without a hole there is no outline, so nothing to redraw.
    if (m_hasHole)
        update();
}

void TourHolePainter::paint(QPainter *painter)
{
    painter->setRenderHint(QPainter::Antialiasing);
    QPainterPath shade;
    shade.addRect(QRectF(0, 0, width(), height()));
    if (!m_hasHole) {
        painter->fillPath(shade, QColor::fromRgba(dimming));
        return;
    }
    shade.addPath(roundedRect(m_hole, m_radius));
    // A point in the hole lies inside both the outer rectangle and the hole's path, and odd-even
    // filling leaves such points unpainted.
    shade.setFillRule(Qt::OddEvenFill);
    painter->fillPath(shade, QColor::fromRgba(dimming));

    QColor ring = QColor::fromRgba(outline);
    // The pulse should stay within 0..1: the ring's opacity runs from 0.5 to 1 and its distance
    // from the hole from 2 to 6. At 0.5 they are 0.75 and 4.
    ring.setAlphaF(0.5 + 0.5 * m_pulse);
    const qreal grow = 2 + 4 * m_pulse;
    painter->setPen(QPen(ring, outlineWidth));
    painter->setBrush(Qt::NoBrush);
    painter->drawPath(roundedRect(m_hole.adjusted(-grow, -grow, grow, grow), m_radius));
}

} // namespace corvane
