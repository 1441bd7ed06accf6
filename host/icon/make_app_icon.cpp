#include "app_icon.h"
#include "kit/cv_logo_painter.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <QSaveFile>
#include <QtEndian>

#include <cstdio>
#include <stdexcept>

// Writes the application icon: the logo, drawn by the application's own
// painter, at every size of appIconSides in one .ico file (Windows), or at
// the largest size as a .png (the icon the Linux desktop entry names).
//
//   corvane-icon OUTPUT.ico|OUTPUT.png

using namespace corvane;

namespace {

// An .ico file is a 6-byte header that counts the pictures, one 16-byte
// entry per picture, then the pictures; an entry ends with the offset of
// its picture.
constexpr qsizetype headerSize = 6;
constexpr qsizetype countField = 4;
constexpr qsizetype entrySize = 16;
constexpr qsizetype offsetField = 12;

QImage logoAt(int side)
{
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    CvLogoPainter logo;
    logo.setSize(QSizeF(side, side));
    QPainter painter(&image);
    logo.paint(&painter);
    return image;
}

// Qt's ICO plug-in writes one picture per file: the whole file for that one.
QByteArray iconFileOf(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "ico");
    if (!writer.write(image))
        throw std::runtime_error("the ICO plug-in failed: " + writer.errorString().toStdString());
    if (bytes.size() < headerSize + entrySize || qFromLittleEndian<quint16>(bytes.constData() + countField) != 1)
        throw std::runtime_error("the ICO plug-in wrote something other than one picture");
    return bytes;
}

QByteArray pngOf(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "png"))
        throw std::runtime_error("the picture could not be written as PNG");
    return bytes;
}

// The one-picture files joined into one file, their pictures in order.
QByteArray joined(const QList<QByteArray> &files)
{
    QByteArray header = files.first().first(headerSize);
    qToLittleEndian<quint16>(quint16(files.size()), header.data() + countField);
    QByteArray entries;
    QByteArray pictures;
    const qsizetype picturesStart = headerSize + files.size() * entrySize;
    for (const QByteArray &file : files) {
        QByteArray entry = file.sliced(headerSize, entrySize);
        const auto offset = qFromLittleEndian<quint32>(entry.constData() + offsetField);
        qToLittleEndian<quint32>(quint32(picturesStart + pictures.size()), entry.data() + offsetField);
        entries += entry;
        pictures += file.sliced(offset);
    }
    return header + entries + pictures;
}

} // namespace

int main(int argc, char **argv)
{
    // For Qt's plug-ins; the logo paints into a picture, no window system needed.
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fputs("usage: corvane-icon OUTPUT.ico|OUTPUT.png\n", stderr);
        return 2;
    }
    try {
        const QString output = QString::fromLocal8Bit(argv[1]);
        QByteArray bytes;
        if (output.endsWith(QLatin1String(".png"))) {
            bytes = pngOf(logoAt(host::appIconSides.back()));
        } else {
            QList<QByteArray> files;
            for (const int side : host::appIconSides)
                files << iconFileOf(logoAt(side));
            bytes = joined(files);
        }
        QSaveFile out(output);
        if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.commit())
            throw std::runtime_error(
                "cannot write " + out.fileName().toStdString() + ": " + out.errorString().toStdString());
    } catch (const std::exception &e) {
        std::fprintf(stderr, "corvane-icon: %s\n", e.what());
        return 1;
    }
    return 0;
}
