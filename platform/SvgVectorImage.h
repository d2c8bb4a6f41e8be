#pragma once
// An SVG drawing as a picture, drawn as librsvg draws it (the desktop's other
// programs do): its pixels are librsvg's. On a device that keeps vectors (a
// PDF, a print) it is drawn as vectors that draw the same: QtSvg's where they
// do, which the PDF writer takes straight, else the PDF librsvg makes of the
// drawing (through the PDF reader); where neither does, as pixels. QtSvg
// alone left out or misdrew what it does not know (a gradient given in
// percent drew nothing). Its size in points is the drawing's own size, one
// point per SVG unit. librsvg lives in a module (SvgReaderModule.h) loaded on
// the first read, or for a drawing whose markup alone shows that QtSvg draws
// it alike (plainSize) on its first drawing as pixels: such a drawing goes to
// a print with neither the module nor the comparison.

#include "platform/Image.h"

#include <memory>
#include <mutex>
#include <optional>

class QSvgRenderer;

namespace sw {

namespace svgreader {
struct Functions;
struct Drawing;
} // namespace svgreader

class SvgVectorImage : public VectorImage
{
public:
    // Null with a reason for bytes that are no readable SVG with a size, or
    // when the reader module cannot be loaded. Nothing the drawing names
    // outside itself is read: renderers get SelfContainedSvg's markup.
    static std::unique_ptr<VectorImage> decode(const QByteArray& data, QString* error);
    ~SvgVectorImage() override;

    QSizeF size() const override;
    void render(QPainter& painter, const QRectF& target) const override;
    QImage rasterize(const QSize& pixels) const override;
    // One of the two vector forms compared with librsvg's pixels once, small.
    bool vectorsFaithful() const override;
    // Pixels on a raster device (the screen): they are the drawing's look.
    bool drawnAsPixels(const QPainter& painter) const override;

    // The drawing as a one-page PDF of its size in points, its look kept in
    // vectors; empty when it cannot be made.
    QByteArray pdf() const;

    // The size of a drawing whose markup alone says that QtSvg draws it as
    // librsvg does; none for any other.
    static std::optional<QSizeF> plainSize(const QByteArray& data);

private:
    enum class Vectors { QtSvg, Pdf, None };

    SvgVectorImage() = default;
    Vectors vectors() const;
    // librsvg's drawing, opened when first needed; null when it cannot be.
    svgreader::Drawing* drawing() const;

    mutable const svgreader::Functions* m_reader = nullptr;
    mutable svgreader::Drawing* m_drawing = nullptr;
    mutable std::once_flag m_opened;
    QSizeF m_size;
    QByteArray m_data;
    bool m_plain = false;
    // Made when the drawing first goes to a device that keeps vectors.
    mutable std::optional<Vectors> m_vectors;
    mutable std::unique_ptr<QSvgRenderer> m_qtSvg;
    mutable std::unique_ptr<VectorImage> m_pdf;
};

} // namespace sw
