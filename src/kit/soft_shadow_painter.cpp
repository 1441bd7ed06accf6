#include "kit/soft_shadow_painter.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace corvane {

namespace {

constexpr int kLayers = 8;
// Steps per pixel of the table of shadow colours by distance.
constexpr int kSteps = 8;

// The layers of `paintSoftShadow` worked out per pixel and laid straight
// over `target`. Layer n is the shape grown by its spread (its corners grow
// with it), so it covers exactly the pixels within that distance of the
// shape: a pixel's colour depends only on its distance, looked up in a
// table. Filling eight outlines a card wide took a fifth of the first frame.
void blendShadow(QImage &target, const QRectF &shape, qreal cornerRadius, qreal blur, const QColor &layer)
{
    const qreal reach = blur / 2 + 1;
    QList<QRgb> colourAt(int(std::ceil((reach + 1) * kSteps)) + 1);
    for (int step = 0; step < colourAt.size(); ++step) {
        const qreal distance = qreal(step) / kSteps - 1; // from a pixel inside the edge
        qreal clear = 1;
        for (int index = 1; index <= kLayers; ++index) {
            const qreal spread = blur / 2 * index / kLayers;
            clear *= 1 - layer.alphaF() * std::clamp(spread - distance + 0.5, 0.0, 1.0);
        }
        QColor colour = layer;
        colour.setAlphaF(float(1 - clear));
        colourAt[step] = qPremultiply(colour.rgba());
    }

    const QRect area = shape.adjusted(-reach, -reach, reach, reach).toAlignedRect() & target.rect();
    const QPointF centre = shape.center();
    const qreal radius = std::min({ cornerRadius, shape.width() / 2, shape.height() / 2 });
    const qreal straightX = shape.width() / 2 - radius;
    const qreal straightY = shape.height() / 2 - radius;
    const auto distanceAt = [&](int x, qreal beyondY, qreal outY) {
        const qreal beyondX = std::abs(x + 0.5 - centre.x()) - straightX;
        const qreal outX = std::max(beyondX, 0.0);
        return std::sqrt(outX * outX + outY * outY) + std::min(std::max(beyondX, beyondY), 0.0) - radius;
    };
    // Source over: the premultiplied colour, plus what lay there, dimmed by its coverage.
    const auto blend = [](QRgb &pixel, QRgb colour) {
        const uint alpha = qAlpha(colour);
        if (alpha == 0)
            return;
        const QRgb under = pixel;
        const auto over = [&](int shift) {
            const uint channel = (under >> shift) & 0xff;
            return (((colour >> shift) & 0xff) + (channel * (255 - alpha) + 127) / 255) << shift;
        };
        pixel = under == 0 ? colour : over(24) | over(16) | over(8) | over(0);
    };
    const auto colourFor = [&](qreal distance) {
        const qreal step = (distance + 1) * kSteps;
        return colourAt[step <= 0 ? 0 : std::min(int(step + 0.5), int(colourAt.size()) - 1)];
    };
    // A row is one colour wherever its distance stays the same: along the
    // shape's straight middle, and half a pixel inside the edge, where every
    // layer covers a pixel whole. Only the ends of a row are worked out.
    constexpr qreal kInside = -0.5;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(target.scanLine(y));
        const qreal beyondY = std::abs(y + 0.5 - centre.y()) - straightY;
        const qreal outY = std::max(beyondY, 0.0);
        const qreal halfStretch = straightX + std::min(beyondY, 0.0);
        const bool stretches = halfStretch >= 0;
        const int stretchFrom = stretches ? int(std::ceil(centre.x() - halfStretch - 0.5)) : area.right() + 1;
        const int stretchTo = stretches ? int(std::floor(centre.x() + halfStretch - 0.5)) : area.left() - 1;
        int left = area.left();
        int right = area.right();
        for (qreal distance;
             left <= right && left < stretchFrom && (distance = distanceAt(left, beyondY, outY)) > kInside; ++left)
            blend(line[left], colourFor(distance));
        for (qreal distance;
             right >= left && right > stretchTo && (distance = distanceAt(right, beyondY, outY)) > kInside; --right)
            blend(line[right], colourFor(distance));
        if (left > right)
            continue;
        const QRgb middle = colourFor(distanceAt(left, beyondY, outY));
        QRgb *const from = line + left;
        QRgb *const to = line + right + 1;
        // Mostly laid on a clear picture, where the colour is simply copied.
        if (std::all_of(from, to, [](QRgb pixel) { return pixel == 0; }))
            std::fill(from, to, middle);
        else
            std::for_each(from, to, [&](QRgb &pixel) { blend(pixel, middle); });
    }
}

// Whether the shadow may be laid straight into the painter's picture: an
// image of premultiplied pixels, drawn on unclipped, opaque, without turning
// or stretching one way more than the other.
QImage *directTarget(QPainter &painter)
{
    auto *device = painter.device();
    if (!device || device->devType() != QInternal::Image)
        return nullptr;
    auto *image = static_cast<QImage *>(device);
    const QTransform transform = painter.deviceTransform();
    const bool plain = image->format() == QImage::Format_ARGB32_Premultiplied && !painter.hasClipping()
        && painter.opacity() == 1 && painter.compositionMode() == QPainter::CompositionMode_SourceOver
        && transform.type() <= QTransform::TxScale && qFuzzyCompare(transform.m11(), transform.m22());
    return plain ? image : nullptr;
}

QColor layerColour(const QColor &colour)
{
    // Overlapping layers add up to about 1.5 times the colour's own alpha in the middle.
    QColor layer = colour;
    layer.setAlphaF(float(colour.alphaF() / kLayers * 1.5));
    return layer;
}

} // namespace

void paintSoftShadow(QPainter &painter, const QRectF &shape, qreal cornerRadius, qreal blur, const QColor &colour)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(layerColour(colour));
    for (int index = 1; index <= kLayers; ++index) {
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
    const qreal inset = reach();
    const QRectF shape = boundingRect().adjusted(inset, inset, -inset, -inset);
    QImage *target = directTarget(*painter);
    if (!target) {
        paintSoftShadow(*painter, shape, m_cornerRadius, m_blur, m_color);
        return;
    }
    const QTransform transform = painter->deviceTransform();
    const qreal scale = transform.m11();
    blendShadow(*target, transform.mapRect(shape), m_cornerRadius * scale, m_blur * scale, layerColour(m_color));
}

} // namespace corvane
