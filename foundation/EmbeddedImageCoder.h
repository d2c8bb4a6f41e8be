#pragma once
// Pictures embedded in flat documents as keyed-archive data of the platform's
// image (NSImage): a PDF picture keeps its PDF (a vector), an SVG picture is
// drawn into a PDF through QtSvg, a TIFF picture keeps its bytes and any other
// bitmap becomes TIFF.

#include <QByteArray>
#include <memory>

namespace sw {
class Image;
}

namespace EmbeddedImageCoder {

// Empty when the picture cannot be embedded (an EPS picture, an invalid one).
QByteArray encode(const sw::Image& image);
// Null when the data is no archived image of a kind we read.
std::shared_ptr<sw::Image> decode(const QByteArray& data);

} // namespace EmbeddedImageCoder
