/*
 * Two independent bitmap conversions that share no state. One reads the first sample of each pixel
 * into the alpha of a new black image and then swaps that image in for the caller's. The other
 * works out a target size, paints the picture over white at that size and encodes the canvas into
 * memory. When an image cannot be allocated, the first leaves its argument as it was and the
 * second returns an empty array.
 */
#include "base/ImageUtils.h"

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <algorithm>
#include <cstdint>

namespace {

// A palette image passes only while its colour table has no translucent entry.
bool hasEightBitSamplesWithoutAlpha(const QImage& image)
{
    switch (image.format()) {
    case QImage::Format_Grayscale8:
    case QImage::Format_RGB32:
    case QImage::Format_RGB888:
    case QImage::Format_BGR888:
    case QImage::Format_RGBX8888:
        return true;
    case QImage::Format_Indexed8:
        return !image.hasAlphaChannel();
    default:
        return false;
    }
}

} // namespace

void convertMaskImage(QImage* image)
{
    if (!image || image->isNull() || !hasEightBitSamplesWithoutAlpha(*image))
        return;
    // Grey images are read directly; the rest through RGB32, whose red byte is
    // the first sample.
    const QImage source =
        image->format() == QImage::Format_Grayscale8 ? *image : image->convertToFormat(QImage::Format_RGB32);
    // Black stays black when multiplied by alpha, so the pixels below are valid premultiplied
    // values as written.
    QImage mask(source.size(), QImage::Format_ARGB32_Premultiplied);
    if (mask.isNull())
        return;
    const bool grey = source.format() == QImage::Format_Grayscale8;
    for (int y = 0; y < source.height(); ++y) {
        auto* out = reinterpret_cast<QRgb*>(mask.scanLine(y));
        if (grey) {
            const uchar* in = source.constScanLine(y);
            for (int x = 0; x < source.width(); ++x)
                out[x] = qRgba(0, 0, 0, in[x]);
        } else {
            const auto* in = reinterpret_cast<const QRgb*>(source.constScanLine(y));
            for (int x = 0; x < source.width(); ++x)
                out[x] = qRgba(0, 0, 0, qRed(in[x]));
        }
    }
    // A new QImage starts with a default resolution, so the original's is carried over before the
    // original is replaced.
    mask.setDotsPerMeterX(image->dotsPerMeterX());
    mask.setDotsPerMeterY(image->dotsPerMeterY());
    *image = std::move(mask);
}

QByteArray convertImageToJPEGData(const QImage& image, unsigned int maxWidth, unsigned int maxHeight)
{
    if (image.isNull())
        return QByteArray();
    // 64-bit sides keep the products below from overflowing, even with the largest unsigned
    // maxima.
    const std::int64_t width = image.width();
    const std::int64_t height = image.height();
    std::int64_t outWidth = width;
    std::int64_t outHeight = height;
    if (maxWidth != 0 && maxHeight != 0) {
        // Scale by the smaller ratio so that neither side passes its maximum:
        // that side takes its maximum, the other its share rounded up, capped.
        if (std::int64_t(maxWidth) * height <= std::int64_t(maxHeight) * width) {
            outWidth = maxWidth;
            // 1000 x 333 into 100 x 100 gives a width of 100 and a height of (33300 + 999) / 1000
            // = 34. Small pictures are enlarged by the same rule.
            outHeight = std::clamp<std::int64_t>((maxWidth * height + width - 1) / width, 1, maxHeight);
        } else {
            outHeight = maxHeight;
            outWidth = std::clamp<std::int64_t>((maxHeight * width + height - 1) / height, 1, maxWidth);
        }
    }
    // JPEG stores each side in 16 bits.
    constexpr std::int64_t kJpegMaxSide = 65535;
    if (outWidth > kJpegMaxSide || outHeight > kJpegMaxSide)
        return QByteArray();
    QImage canvas(int(outWidth), int(outHeight), QImage::Format_RGB32);
    if (canvas.isNull())
        return QByteArray();
    canvas.fill(Qt::white);
    {
        // The inner block ends the painter before the canvas is encoded.
        QPainter painter(&canvas);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(canvas.rect(), image);
    }
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(90);
    if (!writer.write(canvas))
        return QByteArray();
    return data;
}
