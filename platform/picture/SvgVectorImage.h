#pragma once
// An SVG drawing as a picture, drawn as librsvg draws it (the desktop's other
// programs do): its pixels are librsvg's. On a device that keeps vectors (a
// PDF, a print) it is drawn as vectors that draw the same: QtSvg's where they
// do, which the PDF writer takes straight, else the PDF librsvg makes of the
// drawing (through poppler's painter output); where neither does, as pixels.
// QtSvg alone left out or misdrew what it does not know (a gradient given in
// percent drew nothing). Its size in points is the drawing's own size, one
// point per SVG unit. Both renderers work in a picture helper
// (RemoteVectorImage.h). A drawing whose markup alone shows that QtSvg draws
// it alike (plainSize) is not sent there until it is first drawn, and goes to
// a print as QtSvg's vectors without a comparison.

#include "platform/picture/RemoteVectorImage.h"

#include <memory>
#include <optional>

namespace sw {

class SvgVectorImage : public RemoteVectorImage
{
public:
    // Null with a reason for bytes that are no readable SVG with a size, or
    // that the picture helper cannot read. Nothing the drawing names outside
    // itself is read: the helper gets SelfContainedSvg's markup.
    static std::unique_ptr<VectorImage> decode(const QByteArray& data, QString* error);

    // Pixels on a raster device (the screen): they are the drawing's look.
    bool drawnAsPixels(const QPainter& painter) const override;

    // The size of a drawing whose markup alone says that QtSvg draws it as
    // librsvg does; none for any other.
    static std::optional<QSizeF> plainSize(const QByteArray& data);

private:
    SvgVectorImage(const QByteArray& key, std::function<std::optional<QByteArray>()> markup);
};

} // namespace sw
