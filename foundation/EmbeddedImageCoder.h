#pragma once
// Pictures embedded in flat documents as keyed-archive data of the platform's
// image (NSImage): a PDF picture keeps its PDF (a vector), an SVG picture
// becomes the PDF librsvg makes of it (vectors, fades included), PNG, JPEG,
// GIF and TIFF pictures keep their own compressed bytes as the bitmap
// representation's data, and pixels made in memory become an LZW-compressed
// TIFF.

#include <QByteArray>
#include <QSizeF>
#include <QString>

#include <memory>
#include <optional>

namespace sw {
class Image;
}

namespace EmbeddedImageCoder {

// The bytes the picture is embedded as and their file extension; empty when
// it cannot be embedded (an EPS picture, an invalid one).
struct Representation
{
    QByteArray data;
    QString extension;
};
Representation representation(const sw::Image& image);
// The keyed archive of a representation, with the image's name when there is one.
QByteArray encode(const Representation& representation, const QSizeF& size, const QString& name = QString());
QByteArray encode(const sw::Image& image);

// The image of the data, decoded only when it is first asked for anything, and
// the name it was archived with. None when the data is no archived image.
struct Decoded
{
    std::shared_ptr<sw::Image> image;
    QString name;
};
std::optional<Decoded> decode(const QByteArray& data);

} // namespace EmbeddedImageCoder
