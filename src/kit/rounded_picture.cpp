/*
 * Decodes the picture when the source is set and keeps it, so a repaint for a new radius or size
 * only clips and scales it again.
 */
#include "kit/rounded_picture.h"

#include <QPainter>
#include <QPainterPath>

namespace corvane {

RoundedPicture::RoundedPicture(QQuickItem *parent)
    : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

void RoundedPicture::setSource(const QString &source)
{
    if (source == m_source)
        return;
    m_source = source;
    // Replaced before the signal, because `loaded` is read from the image and shares that signal.
    // A file that cannot be read leaves a null image, which paints nothing.
    m_image = source.isEmpty() ? QImage() : QImage(source);
    Q_EMIT sourceChanged();
    update();
}

void RoundedPicture::setRadius(qreal radius)
{
    if (qFuzzyCompare(radius, m_radius))
        return;
    m_radius = radius;
    Q_EMIT radiusChanged();
    update();
}

void RoundedPicture::paint(QPainter *painter)
{
    if (m_image.isNull() || width() <= 0 || height() <= 0)
        return;
    const QRectF box(0, 0, width(), height());
    QPainterPath clip;
    clip.addRoundedRect(box, m_radius, m_radius);
    painter->setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    painter->setClipPath(clip);
    painter->drawImage(box, m_image);
}

} // namespace corvane
