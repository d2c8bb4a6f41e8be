#include "printing/SheetRendering.h"

#include "foundation/CCRenderingView.h"
#include "foundation/CDDRenderableDocument.h"
#include "platform/ClearedBitmaps.h"
#include "platform/picture/Image.h"
#include "platform/picture/PictureOutput.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

void drawElement(const SheetRenderingRequest& request, QPainter& painter, double dpi)
{
    const QSizeF size =
        request.elementSize.grownBy(QMarginsF(request.bleed, request.bleed, request.bleed, request.bleed));
    const CDDRenderableDocument* document = request.document;
    CCRenderingView view(QRectF(QPointF(0, 0), size), float(request.bleed),
                         document->drawableComponents(0, false), document->drawableComponents(0, true),
                         nullptr, false, 0, false, false, true, false, float(dpi),
                         document->componentsInterface());
    document->validateObjectsValue();
    view.drawRect(&painter);
}

// The element as its bitmap holds it: at the request's resolution.
void drawBitmap(const SheetRenderingRequest& request, QPainter& painter)
{
    const double s = request.dpi / 72.0;
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.scale(s, s);
    drawElement(request, painter, request.dpi);
}

} // namespace

sw::PictureOutput SheetRendering::preparePictures(const std::vector<SheetRenderingRequest>& requests)
{
    // Bitmaps' measures; vector renderings' pictures are made for the printer's page, as it is printed.
    static const QImage like(1, 1, QImage::Format_ARGB32_Premultiplied);
    return sw::PictureOutput::prepare(
        like,
        [&requests](QPainter& painter) {
            for (const SheetRenderingRequest& request : requests) {
                if (request.vector || !request.document || request.document->sideCount() < 1 ||
                    !(request.dpi > 0))
                    continue;
                SheetRenderingRequest clean = request;
                clean.bleed = std::max(0.0, request.bleed);
                painter.save();
                drawBitmap(clean, painter);
                painter.restore();
            }
        },
        QStringLiteral("the print"));
}

std::shared_ptr<const SheetRendering> SheetRendering::render(const SheetRenderingRequest& request,
                                                             QImage spare)
{
    const double b = std::max(0.0, request.bleed);
    const QSizeF size(request.elementSize.width() + 2 * b, request.elementSize.height() + 2 * b);
    if (!request.document || request.document->sideCount() < 1 || !(size.width() > 0 && size.height() > 0) ||
        !std::isfinite(size.width()) || !std::isfinite(size.height()))
        return nullptr;
    SheetRenderingRequest clean = request;
    clean.bleed = b;
    auto rendering = std::make_shared<SheetRendering>();
    rendering->m_size = size;
    if (!(request.dpi > 0))
        return nullptr;
    if (request.vector) {
        rendering->m_vector = clean;
        return rendering;
    }
    const double s = request.dpi / 72.0;
    const double pw = std::ceil(size.width() * s), ph = std::ceil(size.height() * s);
    if (pw > sw::Image::kMaxPixelsPerSide || ph > sw::Image::kMaxPixelsPerSide ||
        pw * ph * 4 > double(sw::Image::kMaxBitmapBytes))
        return nullptr;
    QImage bitmap;
    if (spare.size() == QSize(int(pw), int(ph)) && spare.format() == QImage::Format_ARGB32_Premultiplied) {
        bitmap = std::move(spare);
        bitmap.fill(Qt::transparent);
    } else {
        bitmap = sw::ClearedBitmaps::transparent(QSize(int(pw), int(ph)),
                                                 request.preview ? sw::ClearedBitmaps::Placement::Shared
                                                                 : sw::ClearedBitmaps::Placement::OwnPages);
    }
    if (bitmap.isNull())
        return nullptr;
    {
        // Its pictures from outside as they are at hand: a print has made them first (preparePictures).
        QPainter painter(&bitmap);
        drawBitmap(clean, painter);
    }
    bitmap.setDotsPerMeterX(int(std::lround(request.dpi / 0.0254)));
    bitmap.setDotsPerMeterY(int(std::lround(request.dpi / 0.0254)));
    rendering->m_bitmap = sw::Image::fromBitmap(bitmap, size);
    if (!rendering->m_bitmap)
        return nullptr;
    return rendering;
}

void SheetRendering::draw(QPainter& painter, const QRectF& target) const
{
    if (m_bitmap) {
        m_bitmap->draw(painter, target);
        return;
    }
    if (m_size.isEmpty())
        return;
    painter.save();
    painter.translate(target.topLeft());
    painter.scale(target.width() / m_size.width(), target.height() / m_size.height());
    drawElement(m_vector, painter, m_vector.dpi);
    painter.restore();
}
