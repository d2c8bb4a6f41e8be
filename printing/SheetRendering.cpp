/*
 * Draws a design element either into a bitmap or, for a vector request, straight onto the painter
 * each time draw() is called. render() answers a vector request at once by keeping the request,
 * and otherwise runs a Making to its end. A caller that must stay responsive takes beginMaking(),
 * repeats step() until it returns true and then asks for rendering(), which gives null before
 * that. Drawing is done in points, with the painter scaled by dpi / 72 for bitmaps and to the
 * target for vector renderings.
 */
#include "printing/SheetRendering.h"

#include "foundation/CCRenderingView.h"
#include "foundation/CDDRenderableDocument.h"
#include "platform/ClearedBitmaps.h"
#include "platform/picture/Image.h"
#include "platform/picture/PictureOutput.h"

#include <QDeadlineTimer>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

// Draws in points with the origin at the outer corner of the bleed, so the caller scales and
// places the painter first. The dpi goes to the view and does not change the painter's scale.
void drawElement(const SheetRenderingRequest& request, QPainter& painter, double dpi)
{
    // The bleed is added on both sides: 200 x 100 points with a bleed of 9 gives 218 x 118.
    const QSizeF size =
        request.elementSize.grownBy(QMarginsF(request.bleed, request.bleed, request.bleed, request.bleed));
    const CDDRenderableDocument* document = request.document;
    CCRenderingView view(QRectF(QPointF(0, 0), size), float(request.bleed),
                         document->drawableComponents(0, false), document->drawableComponents(0, true),
                         nullptr, false, 0, false, false, true, false, float(dpi),
                         document->componentsInterface());
    // A vector rendering passes here at each draw, so its smart fields are brought up to date
    // then, not when the rendering was made.
    document->validateObjectsValue();
    view.drawRect(&painter);
}

// The element as its bitmap holds it: at the request's resolution.
void drawBitmap(const SheetRenderingRequest& request, QPainter& painter)
{
    // A point is 1/72 inch, so 144 dpi gives a scale of 2.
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
                // Writing the test as !(dpi > 0) also turns away a NaN, which dpi <= 0 would let
                // through.
                if (request.vector || !request.document || request.document->sideCount() < 1 ||
                    !(request.dpi > 0))
                    continue;
                // The bleed is held to zero or more as in render() and beginMaking(), so the
                // element is drawn here with the same measures.
                SheetRenderingRequest clean = request;
                clean.bleed = std::max(0.0, request.bleed);
                // drawBitmap() scales the painter, and without the save and restore the scales
                // would multiply: a second request at 144 dpi would be drawn at 4 instead of 2.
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
    // No pixel limit applies here, as no bitmap is made. A vector request that fails this test
    // goes on to beginMaking(), which refuses vector requests, so the result is null.
    if (request.vector && request.document && request.document->sideCount() > 0 && request.dpi > 0 &&
        size.width() > 0 && size.height() > 0 && std::isfinite(size.width()) &&
        std::isfinite(size.height())) {
        auto rendering = std::make_shared<SheetRendering>();
        rendering->m_size = size;
        rendering->m_vector = request;
        // The corrected bleed is kept, so that what draw() paints later agrees with m_size.
        rendering->m_vector.bleed = b;
        return rendering;
    }
    const std::unique_ptr<Making> making = beginMaking(request, std::move(spare));
    if (!making)
        return nullptr;
    // This deadline does not expire, so the first step draws every component.
    while (!making->step(QDeadlineTimer(QDeadlineTimer::Forever))) {
    }
    return making->rendering();
}

std::unique_ptr<SheetRendering::Making> SheetRendering::beginMaking(const SheetRenderingRequest& request,
                                                                    QImage spare)
{
    const double b = std::max(0.0, request.bleed);
    const QSizeF size(request.elementSize.width() + 2 * b, request.elementSize.height() + 2 * b);
    if (request.vector || !request.document || request.document->sideCount() < 1 ||
        !(size.width() > 0 && size.height() > 0) || !std::isfinite(size.width()) ||
        !std::isfinite(size.height()) || !(request.dpi > 0))
        return nullptr;
    const double s = request.dpi / 72.0;
    // Rounded up so that a partly covered pixel at the edge is kept: 100 points at 150 dpi are
    // 208.33 pixels, which makes 209.
    const double pw = std::ceil(size.width() * s), ph = std::ceil(size.height() * s);
    // Compared as doubles before the casts to int below, so an enormous size is refused instead of
    // overflowing. Each pixel takes 4 bytes.
    if (pw > sw::Image::kMaxPixelsPerSide || ph > sw::Image::kMaxPixelsPerSide ||
        pw * ph * 4 > double(sw::Image::kMaxBitmapBytes))
        return nullptr;
    QImage bitmap;
    if (spare.size() == QSize(int(pw), int(ph)) && spare.format() == QImage::Format_ARGB32_Premultiplied) {
        bitmap = std::move(spare);
        // The earlier drawing must go, or it would show through wherever the element is
        // transparent. If another QImage still shares these pixels, fill() copies them first and
        // the allocation is not spared.
        bitmap.fill(Qt::transparent);
    } else {
        bitmap = sw::ClearedBitmaps::transparent(QSize(int(pw), int(ph)),
                                                 request.preview ? sw::ClearedBitmaps::Placement::Shared
                                                                 : sw::ClearedBitmaps::Placement::OwnPages);
    }
    if (bitmap.isNull())
        return nullptr;
    std::unique_ptr<Making> making(new Making);
    making->m_request = request;
    making->m_request.bleed = b;
    making->m_size = size;
    making->m_bitmap = std::move(bitmap);
    // Only pointers are kept between the steps, so the document and these components must live
    // until the last step.
    making->m_back = request.document->drawableComponents(0, true);
    making->m_front = request.document->drawableComponents(0, false);
    // Smart fields show the day and page of the drawing.
    request.document->validateObjectsValue();
    return making;
}

SheetRendering::Making::~Making() = default;

bool SheetRendering::Making::step(const QDeadlineTimer& deadline)
{
    const size_t count = m_back.size() + m_front.size();
    if (m_next >= count)
        return true;
    // Its pictures from outside as they are at hand: a print has made them first (preparePictures).
    QPainter painter(&m_bitmap);
    const double s = m_request.dpi / 72.0;
    // The painter lives for one step only, so its hints and scale are set again each time.
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.scale(s, s);
    const CDDRenderableDocument* document = m_request.document;
    // The deadline is tested after drawing, so even an expired one lets one component through and
    // repeated calls come to an end.
    do {
        // One component at a time, as the whole element draws them: its back list, then its front list.
        const bool back = m_next < m_back.size();
        // m_next counts through both lists as if joined: with 3 back and 2 front components, 4
        // means m_front[1].
        CDDDrawableComponent* component = back ? m_back[m_next] : m_front[m_next - m_back.size()];
        CCRenderingView view(QRectF(QPointF(0, 0), m_size), float(m_request.bleed),
                             back ? std::vector<CDDDrawableComponent*>() : std::vector{component},
                             back ? std::vector{component} : std::vector<CDDDrawableComponent*>(), nullptr,
                             false, 0, false, false, true, false, float(m_request.dpi),
                             document->componentsInterface());
        view.drawRect(&painter);
        ++m_next;
    } while (m_next < count && !deadline.hasExpired());
    return m_next >= count;
}

std::shared_ptr<const SheetRendering> SheetRendering::Making::rendering()
{
    if (m_next < m_back.size() + m_front.size())
        return nullptr;
    // Its resolution told once it is drawn: the painter would take it for its texts' sizes.
    m_bitmap.setDotsPerMeterX(int(std::lround(m_request.dpi / 0.0254)));
    // An inch is 0.0254 m, so 300 dpi is stored as 11811 dots per metre.
    m_bitmap.setDotsPerMeterY(int(std::lround(m_request.dpi / 0.0254)));
    auto rendering = std::make_shared<SheetRendering>();
    rendering->m_size = m_size;
    rendering->m_bitmap = sw::Image::fromBitmap(m_bitmap, m_size);
    return rendering->m_bitmap ? rendering : nullptr;
}

void SheetRendering::draw(QPainter& painter, const QRectF& target) const
{
    if (m_bitmap) {
        m_bitmap->draw(painter, target);
        return;
    }
    // Keeps the divisions below from dividing by zero.
    if (m_size.isEmpty())
        return;
    painter.save();
    painter.translate(target.topLeft());
    // Stretches the whole rendering, bleed included, over the target: 218 x 118 points into 109 x
    // 59 gives a scale of 0.5 both ways. The dpi handed on stays that of the request.
    painter.scale(target.width() / m_size.width(), target.height() / m_size.height());
    drawElement(m_vector, painter, m_vector.dpi);
    painter.restore();
}
