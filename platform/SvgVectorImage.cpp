#include "platform/SvgVectorImage.h"

#include <QPainter>
#include <QSvgRenderer>

namespace sw {

SvgVectorImage::~SvgVectorImage() = default;

std::unique_ptr<VectorImage> SvgVectorImage::decode(const QByteArray& data, QString* error)
{
    auto renderer = std::make_unique<QSvgRenderer>();
    if (!renderer->load(data) || !renderer->isValid()) {
        if (error)
            *error = QStringLiteral("the SVG picture cannot be read");
        return nullptr;
    }
    QSizeF size = renderer->defaultSize();
    if (size.isEmpty())
        size = renderer->viewBoxF().size();
    if (size.isEmpty()) {
        if (error)
            *error = QStringLiteral("the SVG picture has no size");
        return nullptr;
    }
    std::unique_ptr<SvgVectorImage> image(new SvgVectorImage);
    image->m_renderer = std::move(renderer);
    image->m_size = size;
    return image;
}

QSizeF SvgVectorImage::size() const
{
    return m_size;
}

void SvgVectorImage::render(QPainter& painter, const QRectF& target) const
{
    m_renderer->render(&painter, target);
}

QImage SvgVectorImage::rasterize(const QSize& pixels) const
{
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return image;
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    m_renderer->render(&painter, QRectF(QPointF(0, 0), QSizeF(pixels)));
    return image;
}

} // namespace sw
