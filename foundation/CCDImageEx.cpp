/*
 * Draws a picture either directly or through a cached bitmap, depending on where the painter
 * leads. PDF and printer output receives the picture's own drawing calls. For other devices,
 * drawInRect works out the target's size in device pixels, renders the picture once at that size
 * and reuses the result for later calls.
 */
#include "foundation/CCDImageEx.h"

#include "foundation/PictureLoader.h"
#include "platform/picture/Image.h"

#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>

#include <cmath>

namespace {

// Printers and PDF writers keep what is drawn; everything else shows pixels.
bool drawsToScreen(const QPainter& painter)
{
    const QPaintEngine* engine = painter.paintEngine();
    if (engine && engine->type() == QPaintEngine::Pdf)
        return false;
    // A painter without a device counts as a screen.
    return !(painter.device() && painter.device()->devType() == QInternal::Printer);
}

} // namespace

std::unique_ptr<CCDImageEx> CCDImageEx::initWithData(const QByteArray& data)
{
    std::shared_ptr<sw::Image> image = sw::PictureLoader::imageFromData(data);
    return image ? std::make_unique<CCDImageEx>(std::move(image)) : nullptr;
}

CCDImageEx::CCDImageEx(std::shared_ptr<sw::Image> image) : m_image(std::move(image)) {}

void CCDImageEx::drawInRect(QPainter& painter, const QRectF& target, const QRectF&, int, float)
{
    if (!m_image || !m_image->isValid() || target.isEmpty())
        return;
    if (!drawsToScreen(painter)) {
        m_image->draw(painter, target);
        return;
    }
    const QTransform device = painter.deviceTransform();
    // The length of the transformed x unit, which rotation does not change: scale 2 turned by 90
    // degrees has m11 = 0 and m12 = 2, giving 2. It serves for the height as well.
    const double pixelsPerUnit = std::hypot(device.m11(), device.m12());
    const int width = int(target.width() * pixelsPerUnit);
    const int height = int(target.height() * pixelsPerUnit);
    if (width <= 0 || height <= 0)
        return;
    if (width != _lastCachedWidth || height != _lastCachedHeight) {
        QImage bitmap(width, height, QImage::Format_ARGB32_Premultiplied);
        // If the bitmap cannot be allocated, the old one and its recorded size stay a matching
        // pair.
        if (bitmap.isNull())
            return;
        // A new QImage has undefined pixels, which would show through transparent parts of the
        // picture.
        bitmap.fill(Qt::transparent);
        QPainter into(&bitmap);
        into.setRenderHint(QPainter::SmoothPixmapTransform);
        m_image->draw(into, QRectF(0, 0, width, height));
        into.end();
        _bitmapImageRep = bitmap;
        _lastCachedWidth = width;
        _lastCachedHeight = height;
    }
    painter.drawImage(target, _bitmapImageRep);
}
