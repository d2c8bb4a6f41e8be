#include "foundation/EmbeddedImageCoder.h"

#include "foundation/PictureLoader.h"
#include "platform/Image.h"
#include "platform/archive/KeyedArchive.h"

#include <QBuffer>
#include <QImageWriter>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <algorithm>
#include <cmath>

namespace EmbeddedImageCoder {

namespace {

QByteArray tiffOf(const QImage& bitmap)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "tiff");
    writer.setCompression(1); // LZW
    return !bitmap.isNull() && writer.write(bitmap) ? bytes : QByteArray();
}

// A drawing whose look the PDF writer would lose is embedded as pixels: this
// many at least on the longer side (a disc label's width at over 400 dpi), at
// least this resolution, and no more than a picture drawn as pixels may have.
constexpr double kMinPixelSide = 2000;
constexpr double kMinPixelDpi = 300;

QSize pixelsFor(const QSizeF& size)
{
    double k = std::max(kMinPixelSide / std::max(size.width(), size.height()), kMinPixelDpi / 72);
    const double pixels = size.width() * k * size.height() * k;
    if (pixels > double(sw::Image::kMaxRasterizedPixels))
        k *= std::sqrt(double(sw::Image::kMaxRasterizedPixels) / pixels);
    return QSize(std::max(1, int(std::ceil(size.width() * k))),
                 std::max(1, int(std::ceil(size.height() * k))));
}

// The drawing as a one-page PDF of its size in points, vectors kept; a drawing
// that needs what the PDF writer drops (a fade to transparent) as pixels that
// keep it, so that the picture reopens as it was saved.
QByteArray pdfOf(const sw::Image& image)
{
    const QSizeF size = image.size();
    if (size.isEmpty())
        return {};
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setResolution(72);
        writer.setPageLayout(
            QPageLayout(QPageSize(size, QPageSize::Point), QPageLayout::Portrait, QMarginsF()));
        QPainter painter(&writer);
        if (!painter.isActive())
            return {};
        const QRectF page(QPointF(0, 0), size);
        if (image.keepsLookInPdf())
            image.draw(painter, page);
        else
            painter.drawImage(page, image.rasterized(pixelsFor(size)));
    }
    return bytes;
}

} // namespace

Representation representation(const sw::Image& image)
{
    if (!image.isValid())
        return {};
    switch (image.kind()) {
    case sw::ImageKind::Pdf:
        return {image.encodedData(), QStringLiteral("pdf")};
    case sw::ImageKind::Svg:
        return {pdfOf(image), QStringLiteral("pdf")};
    case sw::ImageKind::Eps:
        return {};
    case sw::ImageKind::Png:
    case sw::ImageKind::Jpeg:
    case sw::ImageKind::Gif:
    case sw::ImageKind::Tiff:
        return {image.encodedData(), sw::Image::extensionForKind(image.kind())};
    default:
        break;
    }
    if (!image.isBitmap())
        return {};
    return {tiffOf(image.bitmap()), QStringLiteral("tif")};
}

QByteArray encode(const Representation& representation, const QSizeF& size, const QString& name)
{
    if (representation.data.isEmpty())
        return {};
    sw::KeyedImage keyed;
    keyed.size = size;
    keyed.name = name;
    keyed.data = representation.data;
    keyed.kind = representation.data.startsWith("%PDF") ? sw::KeyedImage::Pdf : sw::KeyedImage::Bitmap;
    return sw::KeyedArchive::encodeImage(keyed);
}

QByteArray encode(const sw::Image& image)
{
    return image.isValid() ? encode(representation(image), image.size()) : QByteArray();
}

std::optional<Decoded> decode(const QByteArray& data)
{
    std::optional<sw::KeyedImage> keyed = sw::KeyedArchive::decodeImage(data);
    if (!keyed)
        return std::nullopt;
    return Decoded{sw::Image::readingOnDemand([bytes = std::move(keyed->data)] { return bytes; }),
                   keyed->name};
}

} // namespace EmbeddedImageCoder
