#pragma once
// An SVG drawing as a picture (QtSvg): vectors on every route. Its size in
// points is the drawing's own size, one point per SVG unit.

#include "platform/Image.h"

#include <memory>

class QSvgRenderer;

namespace sw {

class SvgVectorImage : public VectorImage
{
public:
    // Null with a reason for bytes QtSvg cannot read or that have no size.
    static std::unique_ptr<VectorImage> decode(const QByteArray& data, QString* error);
    ~SvgVectorImage() override;

    QSizeF size() const override;
    void render(QPainter& painter, const QRectF& target) const override;
    QImage rasterize(const QSize& pixels) const override;

private:
    SvgVectorImage() = default;

    std::unique_ptr<QSvgRenderer> m_renderer;
    QSizeF m_size;
};

} // namespace sw
