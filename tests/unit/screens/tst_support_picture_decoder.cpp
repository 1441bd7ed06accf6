/*
 * Feeds encoded pictures to the decoder and checks the size of what comes out. One group of rows
 * tests the pixel limit, using real files as well as handmade headers that claim huge sizes; the
 * other tests how far a picture is reduced to cover a given box. The helpers build all input in
 * memory, so no picture files are needed.
 */
#include "screens/support/support_picture_decoder.h"

#include <QBuffer>
#include <QImageWriter>
#include <QTest>

using namespace corvane;

namespace {

QByteArray encoded(QSize size, const char *format)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.write(image);
    return buffer.data();
}

// Works bit by bit, lowest bit first. The mask `0u - (crc & 1u)` is all ones when the low bit is
// set and zero otherwise, so the constant is mixed in only for a set bit, without a branch.
quint32 crc32(const QByteArray &bytes)
{
    quint32 crc = 0xffffffffu;
    for (const char byte : bytes) {
        crc ^= quint8(byte);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// Overwrites four bytes in place, highest first: 100000 is 0x000186a0 and is stored as 00 01 86
// a0. The array must already reach to `at + 3`.
void putBigEndian(QByteArray &bytes, qsizetype at, quint32 value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = char((value >> (24 - 8 * i)) & 0xff);
}

// A real one-pixel PNG whose header claims `width` × `height`, its checksum
// made right so that readers believe it: a decompression bomb's first bytes.
QByteArray pngDeclaring(quint32 width, quint32 height)
{
    QByteArray png = encoded(QSize(1, 1), "png");
    // Signature (8), chunk length (4), "IHDR" (4), then width and height.
    putBigEndian(png, 16, width);
    putBigEndian(png, 20, height);
    // A PNG chunk's checksum covers its type and data, here 4 + 13 = 17 bytes from offset 12, and
    // is stored right after them at 29. It must be computed after both sizes are written, or it
    // would belong to the old header.
    putBigEndian(png, 29, crc32(png.mid(12, 17)));
    return png;
}

// A GIF's logical screen is its first size field: 65535 × 65535 here.
QByteArray gifDeclaringMaximum()
{
    QByteArray gif("GIF89a");
    gif += QByteArray::fromHex("ffffffff000000");
    gif += QByteArray::fromHex("2c00000000ffffffff0002024c01003b");
    return gif;
}

} // namespace

class SupportPictureDecoderTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void boundedBySize_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<qint64>("maxPixels");
        QTest::addColumn<QSize>("decoded");
        // An invalid size stands for "no image", the same value the test substitutes when the
        // decoder returns nothing.
        const QSize none;
        // 70 × 70 = 4900 pixels fit in 5000, while the 70 × 72 = 5040 of the next row do not.
        QTest::addRow("PNG within the limit") << encoded(QSize(70, 70), "png") << qint64(5000) << QSize(70, 70);
        QTest::addRow("PNG one row over the limit") << encoded(QSize(70, 72), "png") << qint64(5000) << none;
        QTest::addRow("JPEG within the limit") << encoded(QSize(64, 32), "jpeg") << qint64(5000) << QSize(64, 32);
        QTest::addRow("BMP over the limit") << encoded(QSize(100, 100), "bmp") << qint64(5000) << none;
        // 100000 × 100000 is 10,000,000,000, more than 32 bits can hold, so a pixel count kept in
        // an int would overflow before the comparison.
        QTest::addRow("PNG declaring 100000 × 100000")
            << pngDeclaring(100000, 100000) << maxSupportPicturePixels << none;
        QTest::addRow("PNG declaring 8000 × 6000 (48 megapixels)")
            << pngDeclaring(8000, 6000) << maxSupportPicturePixels << none;
        QTest::addRow("GIF declaring 65535 × 65535") << gifDeclaringMaximum() << maxSupportPicturePixels << none;
        QTest::addRow("not a picture") << QByteArray("<html>Not found</html>") << maxSupportPicturePixels << none;
        QTest::addRow("nothing") << QByteArray() << maxSupportPicturePixels << none;
        // The signature takes 8 bytes and the header chunk 25, so the 40 bytes kept still declare
        // a size but lack the pixel data.
        QTest::addRow("PNG cut after its header")
            << encoded(QSize(70, 70), "png").left(40) << maxSupportPicturePixels << none;
    }
    void boundedBySize()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(qint64, maxPixels);
        QFETCH(QSize, decoded);
        const auto image = decodeSupportPicture(bytes, QSize(), maxPixels);
        QCOMPARE(image ? image->size() : QSize(), decoded);
    }

    void decodedOnlyAsLargeAsTheBoxNeeds_data()
    {
        QTest::addColumn<QSize>("picture");
        QTest::addColumn<QSize>("cover");
        QTest::addColumn<QSize>("decoded");
        // The larger of the two ratios wins, so that the box is covered: 1040 / 2000 = 0.52
        // against 360 / 1000 = 0.36 gives 1040 × 520.
        QTest::addRow("wide: the box's width decides") << QSize(2000, 1000) << QSize(1040, 360) << QSize(1040, 520);
        // 2400 × 1040 / 1080 is about 2311.1, and the expected height is rounded up to 2312.
        QTest::addRow("tall: the box's width decides") << QSize(1080, 2400) << QSize(1040, 360) << QSize(1040, 2312);
        // Here the height needs the larger ratio: 360 / 500 = 0.72 against 1040 / 4000 = 0.26, so
        // the width becomes 2880.
        QTest::addRow("panorama: the box's height decides") << QSize(4000, 500) << QSize(1040, 360) << QSize(2880, 360);
        QTest::addRow("smaller than the box: never enlarged") << QSize(300, 200) << QSize(1040, 360) << QSize(300, 200);
        QTest::addRow("no box: its own size") << QSize(2000, 1000) << QSize() << QSize(2000, 1000);
    }
    void decodedOnlyAsLargeAsTheBoxNeeds()
    {
        QFETCH(QSize, picture);
        QFETCH(QSize, cover);
        QFETCH(QSize, decoded);
        // The pixel limit is left at its default, so only the box changes the size.
        const auto image = decodeSupportPicture(encoded(picture, "png"), cover);
        QVERIFY(image);
        QCOMPARE(image->size(), decoded);
    }
};

QTEST_GUILESS_MAIN(SupportPictureDecoderTest)
#include "tst_support_picture_decoder.moc"
