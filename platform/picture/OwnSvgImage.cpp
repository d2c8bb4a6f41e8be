/*
 * Decodes an SVG into a renderer and a size, then draws from that one loaded renderer, either
 * through a given painter or as pixels.
 */
#include "platform/picture/OwnSvgImage.h"

#include "platform/picture/PictureDifference.h"

#include <QPainter>
#include <QSvgRenderer>

namespace sw {

// Defined here because the header only forward-declares QSvgRenderer, and unique_ptr needs the
// complete type to delete it.
OwnSvgImage::~OwnSvgImage() = default;

std::unique_ptr<VectorImage> OwnSvgImage::decode(const QByteArray& data, QString* error)
{
    auto renderer = std::make_unique<QSvgRenderer>();
    if (!renderer->load(data) || !renderer->isValid()) {
        if (error)
            *error = QStringLiteral("the SVG picture cannot be read");
        return nullptr;
    }
    QSizeF size = renderer->defaultSize();
    // isEmpty() is true when either side is zero or negative, so such a default size gives way to
    // the view box.
    if (size.isEmpty())
        size = renderer->viewBoxF().size();
    if (size.isEmpty()) {
        if (error)
            *error = QStringLiteral("the SVG picture has no size");
        return nullptr;
    }
    std::unique_ptr<OwnSvgImage> image(new OwnSvgImage);
    image->m_renderer = std::move(renderer);
    image->m_size = size;
    return image;
}

void OwnSvgImage::render(QPainter& painter, const QRectF& target) const
{
    m_renderer->render(&painter, target);
}

QImage OwnSvgImage::rasterize(const QSize& pixels) const
{
    return PictureDifference::drawing(
        pixels, [this](QPainter& painter, const QRectF& all) { m_renderer->render(&painter, all); });
}

} // namespace sw
