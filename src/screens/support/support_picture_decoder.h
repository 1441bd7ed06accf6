#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>

#include <optional>

namespace corvane {

// Pictures come from the service and from other users: a few kilobytes of
// PNG may declare a picture of billions of pixels. Larger than any screen
// anyone sends, far below what would exhaust memory.
constexpr qint64 maxSupportPicturePixels = 40'000'000;

// The preview of a picture about to be sent: 120 px high, on screens of up
// to twice the usual pixel density.
constexpr QSize supportPreviewBox { 480, 240 };

// Decodes a support picture whose declared size is read first and bounded:
// pictures over `maxPixels`, without a readable size or that do not decode
// give none, and nothing of them is decoded. With `cover` set, the picture
// is decoded only as large as needed to cover that box (never enlarged);
// empty: at its own size.
std::optional<QImage> decodeSupportPicture(
    const QByteArray &bytes, QSize cover = {}, qint64 maxPixels = maxSupportPicturePixels);

} // namespace corvane
