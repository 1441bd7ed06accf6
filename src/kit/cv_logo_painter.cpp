/*
 * Paints the logo in layers from back to front: base, ring, discs, power symbol. paint() maps a
 * 100-unit square onto the item, and the helpers then draw in those units alone. Their order
 * matters because later layers cover earlier ones, and each helper sets the pen and brush it
 * depends on.
 */
#include "kit/cv_logo_painter.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <numbers>

namespace corvane {

namespace {

constexpr qreal kDesign = 100.0;
constexpr QPointF kCentre(50, 50);

// A radial gradient placed like an alignment-based one: the centre given in
// −1..1 of the square, the radius in half-sides.
QRadialGradient alignedRadial(QPointF alignment, qreal radius, const QColor &from, const QColor &to, QRectF box)
{
    // For the base, alignment (-0.4, -0.6) in a 0..100 box puts the centre at (30, 20), and radius
    // 1.4 becomes 70. The radius is taken from the width, so the box should be square.
    const QPointF centre(
        box.center().x() + alignment.x() * box.width() / 2, box.center().y() + alignment.y() * box.height() / 2);
    QRadialGradient gradient(centre, radius * box.width() / 2);
    gradient.setColorAt(0, from);
    gradient.setColorAt(1, to);
    return gradient;
}

QRectF discBox(qreal radius)
{
    return { kCentre.x() - radius, kCentre.y() - radius, 2 * radius, 2 * radius };
}

void drawBase(QPainter &p)
{
    const QRectF square(0, 0, kDesign, kDesign);
    QPainterPath path;
    path.addRoundedRect(square, 23, 23);
    p.fillPath(path, alignedRadial({ -0.4, -0.6 }, 1.4, QColor(0x1E2947), QColor(0x070B14), square));
}

void drawRing(QPainter &p)
{
    // With a pen 4.5 wide the ring covers radii 31.25 to 35.75, leaving a gap of 3.75 to the outer
    // disc at 27.5.
    const QRectF box = discBox(33.5);
    QLinearGradient gradient(box.left(), 0, box.right(), 0);
    gradient.setColorAt(0, QColor(0x2FD483));
    gradient.setColorAt(1, QColor(0x5B8CFF));
    p.setPen(QPen(QBrush(gradient), 4.5));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(box);
}

void drawDiscs(QPainter &p)
{
    const QRectF outer = discBox(27.5);
    QLinearGradient metal(outer.topLeft(), outer.bottomRight());
    metal.setColorAt(0, QColor(0x5A6479));
    metal.setColorAt(1, QColor(0x12161F));
    // Without this the discs would be outlined with the ring's gradient pen.
    p.setPen(Qt::NoPen);
    p.setBrush(metal);
    p.drawEllipse(outer);

    const QRectF inner = discBox(22);
    p.setBrush(alignedRadial({ -0.24, -0.36 }, 0.7, QColor(0x2E3957), QColor(0x111726), inner));
    p.drawEllipse(inner);
}

void drawPowerSymbol(QPainter &p)
{
    QPen pen(QColor(0x2FD483), 4.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    p.drawLine(QPointF(50, 37.5), QPointF(50, 48.5));

    // Radians clockwise from the x axis (screen coordinates); QPainter wants
    // degrees counter-clockwise, so the signs flip.
    constexpr qreal start = -0.8208;
    constexpr qreal sweep = 4.7832;
    constexpr qreal toDegrees = 180.0 / std::numbers::pi;
    constexpr qreal radius = 11.6;
    // The arc's centre lies 1.2 units below the middle of the design.
    const QRectF box(50 - radius, 51.2 - radius, 2 * radius, 2 * radius);
    QPainterPath arc;
    // Puts the path's start on the arc; otherwise arcTo would first draw a line from the origin.
    // The arc starts at about 47 degrees and runs 274 clockwise, which leaves a gap of about 86
    // centred on the top, where the vertical stroke stands.
    arc.arcMoveTo(box, -start * toDegrees);
    arc.arcTo(box, -start * toDegrees, -sweep * toDegrees);
    p.drawPath(arc);
}

} // namespace

CvLogoPainter::CvLogoPainter(QQuickItem *parent)
    : PaintedLook(parent)
{
    setAntialiasing(true);
}

void CvLogoPainter::paint(QPainter *painter)
{
    const qreal side = std::min(width(), height());
    if (side <= 0)
        return;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    // Translating before scaling keeps the offset in item units: a 200 by 100 item is shifted by
    // (50, 0) and drawn at scale 1.
    painter->translate((width() - side) / 2, (height() - side) / 2);
    painter->scale(side / kDesign, side / kDesign);
    drawBase(*painter);
    drawRing(*painter);
    drawDiscs(*painter);
    drawPowerSymbol(*painter);
    painter->restore();
}

} // namespace corvane
