#include "kit/painted_look.h"

#include <QPainter>
#include <QQuickWindow>
#include <QSGImageNode>

#include <cmath>
#include <cstdlib>

namespace corvane {

namespace {

// Zeroed memory is transparent already: nothing clears the picture again.
QImage transparentPicture(QSize size)
{
    const qsizetype bytesPerLine = qsizetype(size.width()) * 4;
    void *pixels = std::calloc(size_t(size.height()), size_t(bytesPerLine));
    if (!pixels)
        return {};
    return QImage(static_cast<uchar *>(pixels), size.width(), size.height(), bytesPerLine,
        QImage::Format_ARGB32_Premultiplied, std::free, pixels);
}

} // namespace

PaintedLook::PaintedLook(QQuickItem *parent)
    : QQuickItem(parent)
{
    setFlag(ItemHasContents);
}

void PaintedLook::repaint()
{
    m_stale = true;
    update();
}

void PaintedLook::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.size() != oldGeometry.size())
        repaint();
}

void PaintedLook::itemChange(ItemChange change, const ItemChangeData &data)
{
    QQuickItem::itemChange(change, data);
    if (change == ItemDevicePixelRatioHasChanged || change == ItemAntialiasingHasChanged)
        repaint();
}

QSGNode *PaintedLook::updatePaintNode(QSGNode *oldNode, UpdatePaintNodeData *)
{
    const qreal ratio = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    const QSize size(int(std::ceil(width() * ratio)), int(std::ceil(height() * ratio)));
    if (size.isEmpty()) {
        delete oldNode;
        return nullptr;
    }
    if (oldNode && !m_stale)
        return oldNode;
    QImage picture = transparentPicture(size);
    if (picture.isNull())
        return oldNode; // out of memory: the last picture stays, and the next update tries again
    m_stale = false;
    {
        QPainter painter(&picture);
        painter.setRenderHints(
            QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform, antialiasing());
        painter.scale(ratio, ratio);
        paint(&painter);
    }
    // A new node owns the new picture; the old one takes its picture along.
    auto *node = window()->createImageNode();
    node->setTexture(window()->createTextureFromImage(picture));
    node->setOwnsTexture(true);
    // Whole pixels, as painted, so text and lines stay sharp.
    node->setRect(QRectF(0, 0, size.width() / ratio, size.height() / ratio));
    node->setFiltering(smooth() ? QSGTexture::Linear : QSGTexture::Nearest);
    delete oldNode;
    return node;
}

} // namespace corvane
