#pragma once
// An SVG picture of our own, the interface's images among the resources, read
// and drawn by QtSvg in this process: they are not from outside, were drawn
// for QtSvg, and are read before the first window, where starting the picture
// helper and librsvg cost every start a share of its time.

#include "platform/picture/Image.h"

#include <memory>

class QSvgRenderer;

namespace sw {

class OwnSvgImage : public VectorImage
{
public:
    // Null with a reason for bytes that are no readable SVG with a size.
    static std::unique_ptr<VectorImage> decode(const QByteArray& data, QString* error);
    ~OwnSvgImage() override;

    QSizeF size() const override { return m_size; }
    void render(QPainter& painter, const QRectF& target) const override;
    QImage rasterize(const QSize& pixels) const override;

private:
    OwnSvgImage() = default;

    std::unique_ptr<QSvgRenderer> m_renderer;
    QSizeF m_size;
};

} // namespace sw
