/*
 * Paints the round connect button. paint() works from back to front: the optional gradient band,
 * then the shadow, the face, and the icon with its START and STOP labels. The band is drawn before
 * the press transform is applied, so it stays still while the rest moves and shrinks. The size
 * setters recompute the implicit size from both diameters.
 */
#include "screens/home/ring_face.h"

#include "kit/soft_shadow_painter.h"

#include <QFont>
#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QtMath>

#include <cmath>

namespace corvane {

namespace {

constexpr qreal kIconSize = 30;
// Drawn at a scale of 30 / 24 = 1.25, so the stroke comes out 3 pixels wide.
constexpr qreal kIconLine = 2.4; // in the icon's 24-unit box
constexpr qreal kSpacing = 5;
constexpr qreal kDividerWidth = 26;
constexpr qreal kLabelPixels = 14;
constexpr qreal kLabelSpacing = 2;

// LineIcon's "power" in its 24-unit box: a stroke down from the top and a circle
// of radius 8 open at the top, through (7.05, 6.05) and (16.95, 6.05).
QPainterPath powerSign()
{
    QPainterPath path;
    path.moveTo(12, 3);
    path.lineTo(12, 11);
    // Both end points lie 4.95 to the side of x = 12, so with radius 8 the centre is sqrt(64 -
    // 24.5), about 6.28, below them, at y of about 12.33.
    const QPointF centre(12, 6.05 + std::sqrt(64 - 4.95 * 4.95));
    // Qt measures arc angles counterclockwise with y pointing up, hence the flipped y difference.
    // The start is about 128.2° and the end about 51.8°, so the sweep of about 283.6° runs down
    // the left side and leaves the gap at the top.
    const qreal start = qRadiansToDegrees(std::atan2(centre.y() - 6.05, 7.05 - centre.x()));
    const qreal end = qRadiansToDegrees(std::atan2(centre.y() - 6.05, 16.95 - centre.x()));
    // arcTo() joins the current point to the arc's start with a line; without this move a stroke
    // would run there from (12, 11).
    path.moveTo(7.05, 6.05);
    path.arcTo(QRectF(centre.x() - 8, centre.y() - 8, 16, 16), start, 360 - (start - end));
    return path;
}

} // namespace

RingFace::RingFace(QQuickItem *parent)
    : PaintedLook(parent)
{
    setAntialiasing(true);
}

void RingFace::setFaceSize(qreal size)
{
    change(m_faceSize, size);
    resize();
}

void RingFace::setBandSize(qreal size)
{
    change(m_bandSize, size);
    resize();
}

void RingFace::resize()
{
    // The shadow reaches half its blur around the face, moved down by its
    // offset; one pixel more keeps anti-aliased edges inside.
    const qreal side = std::max(m_faceSize + 2 * (shadowBlur / 2 + shadowOffset + 1), m_bandSize + 2);
    // The larger of the two wins, and paint() centres both the face and the band in this square.
    setImplicitSize(side, side);
}

void RingFace::paint(QPainter *painter)
{
    painter->setRenderHint(QPainter::Antialiasing);
    if (m_bandShown)
        paintBand(painter);
    const QPointF centre = boundingRect().center();
    // Points are moved to the origin, scaled and moved back, so the face shrinks about its own
    // centre. The press offset is applied outside the scale and stays in unscaled units.
    painter->translate(centre.x(), centre.y() + m_pressOffset);
    painter->scale(m_pressScale, m_pressScale);
    painter->translate(-centre);
    const QRectF face(centre.x() - m_faceSize / 2, centre.y() - m_faceSize / 2, m_faceSize, m_faceSize);
    if (m_shadowShown) {
        QColor shadow(Qt::black);
        shadow.setAlphaF(float(shadowOpacity));
        paintSoftShadow(*painter, face.translated(0, shadowOffset), m_faceSize / 2, shadowBlur, shadow);
    }
    paintFace(painter, face);
    paintLabels(painter, face);
}

void RingFace::paintBand(QPainter *painter) const
{
    const QRectF box((width() - m_bandSize) / 2, (height() - m_bandSize) / 2, m_bandSize, m_bandSize);
    const qreal outer = m_bandSize / 2;
    // A band thicker than its radius would give a negative value; at zero there is simply no hole.
    const qreal inner = std::max(0.0, outer - bandThickness);
    QPainterPath band;
    band.addEllipse(box.center(), outer, outer);
    // The path's default odd-even fill makes this second ellipse cut the hole; winding fill would
    // paint a full disc.
    band.addEllipse(box.center(), inner, inner);
    QLinearGradient fill(box.topLeft(), box.bottomRight());
    fill.setColorAt(0, m_bandStart);
    fill.setColorAt(1, m_bandEnd);
    painter->fillPath(band, fill);
}

void RingFace::paintFace(QPainter *painter, const QRectF &face) const
{
    QLinearGradient fill(face.topLeft(), face.bottomLeft());
    fill.setColorAt(0, m_faceTop);
    fill.setColorAt(1, m_faceBottom);
    painter->setBrush(fill);
    // A one-pixel border inside the face's edge.
    painter->setPen(QPen(m_lineColor, 1));
    painter->drawEllipse(face.adjusted(0.5, 0.5, -0.5, -0.5));
}

void RingFace::paintLabels(QPainter *painter, const QRectF &face) const
{
    QFont font(m_fontFamily);
    font.setPixelSize(int(kLabelPixels));
    font.setWeight(QFont::Bold);
    font.setLetterSpacing(QFont::AbsoluteSpacing, kLabelSpacing);
    const QFontMetricsF metrics(font);
    // Rounded up so that each row is a whole number of units and the rows below the rounded start
    // stay on whole positions too.
    const qreal labelHeight = std::ceil(metrics.height());
    // Icon, START, divider and STOP with a gap between each: a label height of 17 gives 30 + 5 +
    // 17 + 5 + 1 + 5 + 17 = 80.
    const qreal columnHeight = kIconSize + kSpacing + labelHeight + kSpacing + 1 + kSpacing + labelHeight;
    const qreal centreX = face.center().x();
    // Whole pixels, as a centred column of items lands.
    qreal y = std::round(face.center().y() - columnHeight / 2);

    // Keeps the icon's move and scale from reaching the labels.
    painter->save();
    painter->translate(centreX - kIconSize / 2, y);
    painter->scale(kIconSize / 24, kIconSize / 24);
    painter->setBrush(Qt::NoBrush);
    painter->setPen(QPen(m_iconColor, kIconLine, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter->drawPath(powerSign());
    painter->restore();
    y += kIconSize + kSpacing;

    painter->setFont(font);
    // y is the top of the current row, while drawText() wants the baseline, hence the added
    // ascent. The lambda captures y by reference and advances it past the row.
    const auto label = [&](const QString &text, const QColor &colour) {
        const qreal textWidth = metrics.horizontalAdvance(text);
        painter->setPen(colour);
        painter->drawText(QPointF(centreX - textWidth / 2, y + metrics.ascent()), text);
        y += labelHeight;
    };
    // Both words are painted every time; which one looks lit depends only on the two colours.
    label(QStringLiteral("START"), m_startColor);
    y += kSpacing;
    painter->fillRect(QRectF(centreX - kDividerWidth / 2, y, kDividerWidth, 1), m_lineColor);
    y += 1 + kSpacing;
    label(QStringLiteral("STOP"), m_stopColor);
}

} // namespace corvane
