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

// The drawing as a one-page PDF of its size in points, vectors kept.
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
        image.draw(painter, QRectF(QPointF(0, 0), size));
    }
    return bytes;
}

} // namespace

QByteArray encode(const sw::Image& image)
{
    if (!image.isValid())
        return {};
    sw::KeyedImage keyed;
    keyed.size = image.size();
    switch (image.kind()) {
    case sw::ImageKind::Pdf:
        keyed.kind = sw::KeyedImage::Pdf;
        keyed.data = image.encodedData();
        break;
    case sw::ImageKind::Svg:
        keyed.kind = sw::KeyedImage::Pdf;
        keyed.data = pdfOf(image);
        break;
    case sw::ImageKind::Eps:
        return {};
    case sw::ImageKind::Tiff:
        keyed.data = image.encodedData();
        break;
    default:
        break;
    }
    if (keyed.data.isEmpty() && image.isBitmap())
        keyed.data = tiffOf(image.bitmap());
    return keyed.data.isEmpty() ? QByteArray() : sw::KeyedArchive::encodeImage(keyed);
}

std::shared_ptr<sw::Image> decode(const QByteArray& data)
{
    const auto keyed = sw::KeyedArchive::decodeImage(data);
    if (!keyed)
        return nullptr;
    return sw::Image::fromData(keyed->data);
}

} // namespace EmbeddedImageCoder
