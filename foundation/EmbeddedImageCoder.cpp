#include "foundation/EmbeddedImageCoder.h"

#include "foundation/PictureLoader.h"
#include "platform/Image.h"
#include "platform/SvgVectorImage.h"
#include "platform/archive/KeyedArchive.h"

#include <QBuffer>
#include <QImageWriter>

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

} // namespace

Representation representation(const sw::Image& image)
{
    if (!image.isValid())
        return {};
    switch (image.kind()) {
    case sw::ImageKind::Pdf:
        return {image.encodedData(), QStringLiteral("pdf")};
    case sw::ImageKind::Svg:
        if (const auto* svg = dynamic_cast<const sw::SvgVectorImage*>(image.vector()))
            if (QByteArray pdf = svg->pdf(); !pdf.isEmpty())
                return {pdf, QStringLiteral("pdf")};
        // Cairo's PDF of it could not be made within its bound: the drawing's own
        // bytes keep it, and this program reads them back by what they hold.
        return {image.encodedData(), QStringLiteral("svg")};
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
