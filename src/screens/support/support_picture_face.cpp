#include "screens/support/support_picture_face.h"

#include <QPainter>
#include <QPainterPath>

namespace corvane {

namespace {

// A rectangle of `shape`'s proportions, as large as fits in `box`, centred.
QRectF centredFit(QSizeF shape, const QRectF &box)
{
    shape.scale(box.size(), Qt::KeepAspectRatio);
    return QRectF(box.center() - QPointF(shape.width() / 2, shape.height() / 2), shape);
}

} // namespace

SupportPictureFace::SupportPictureFace(QQuickItem *parent)
    : PaintedLook(parent)
{
}

void SupportPictureFace::setImage(const QImage &image)
{
    change(m_image, image);
    setImplicitSize(image.width(), image.height());
}

void SupportPictureFace::paint(QPainter *painter)
{
    if (m_image.isNull() || width() <= 0 || height() <= 0)
        return;
    const QRectF box(0, 0, width(), height());
    const QRectF whole(QPointF(0, 0), m_image.size());
    // Cropping takes the middle of the picture in the item's proportions;
    // fitting puts the whole picture in the middle of the item.
    const QRectF source = m_crop ? centredFit(box.size(), whole) : whole;
    const QRectF target = m_crop ? box : centredFit(whole.size(), box);
    QPainterPath clip;
    clip.addRoundedRect(target, m_radius, m_radius);
    painter->setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    painter->setClipPath(clip);
    painter->drawImage(target, m_image, source);
}

} // namespace corvane
