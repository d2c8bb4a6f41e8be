#include "foundation/EmbeddedImageCoder.h"

#include "foundation/PictureLoader.h"
#include "platform/archive/KeyedArchive.h"
#include "platform/picture/Image.h"
#include "platform/picture/PictureKinds.h"
#include "platform/picture/RemoteVectorImage.h"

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
    const QByteArray encoded = image.encodedData();
    // A picture not drawn (refused, stopped, its document's work spent) is still the user's: its bytes
    // are kept as they came.
    if (!image.isValid() && encoded.isEmpty())
        return {};
    if (const sw::PictureKinds::Kind* row = sw::PictureKinds::find(image.kind())) {
        const Representation asItCame{encoded, sw::PictureKinds::extensionOf(image.kind())};
        switch (row->kept) {
        case sw::PictureKinds::Kept::AsItCame:
            return asItCame;
        case sw::PictureKinds::Kept::AsPdf:
            if (const auto* remote = dynamic_cast<const sw::RemoteVectorImage*>(image.vector());
                remote && image.isValid())
                if (QByteArray pdf = remote->pdf(); !pdf.isEmpty())
                    return {pdf, sw::PictureKinds::extensionOf(sw::ImageKind::Pdf)};
            // Its PDF could not be made within its bound: the picture's own bytes
            // keep it, and this program reads them back by what they hold.
            return asItCame;
        case sw::PictureKinds::Kept::Not:
            return {};
        }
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
    return encode(representation(image), image.size());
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
