#include "screens/support/support_picture_decoder.h"

#include <QBuffer>
#include <QImageReader>

#include <algorithm>
#include <cmath>

namespace corvane {

namespace {

// The smallest size of `size`'s shape that covers `cover`, or `size` itself
// when it is already no larger than that.
QSize coveringSize(QSize size, QSize cover)
{
    const qreal scale = std::max(qreal(cover.width()) / size.width(), qreal(cover.height()) / size.height());
    if (scale >= 1)
        return size;
    return QSize(std::max(1, int(std::ceil(size.width() * scale))), std::max(1, int(std::ceil(size.height() * scale))));
}

} // namespace

std::optional<QImage> decodeSupportPicture(const QByteArray &bytes, QSize cover, qint64 maxPixels)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setDecideFormatFromContent(true);
    // Only the header is read here.
    const QSize declared = reader.size();
    if (!declared.isValid() || declared.isEmpty() || qint64(declared.width()) * declared.height() > maxPixels)
        return std::nullopt;
    if (cover.isValid() && !cover.isEmpty())
        reader.setScaledSize(coveringSize(declared, cover));
    QImage image;
    if (!reader.read(&image) || image.isNull())
        return std::nullopt;
    return image;
}

} // namespace corvane
