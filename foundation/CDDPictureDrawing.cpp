// Drawing a picture: the screen route through the bitmap cache, the print
// route straight into the output (vectors stay vectors), and the outline.
#include "foundation/CDDPicture.h"

#include "base/GeometryUtils.h"
#include "foundation/CDDDrawer.h"
#include "foundation/CDDPen.h"
#include "foundation/ImageRect.h"
#include "foundation/PainterTurns.h"
#include "platform/picture/Image.h"
#include "platform/picture/PdfWriterProbe.h"
#include "platform/picture/PictureNeeds.h"

#include <QPainter>
#include <QPen>
#include <QPolygonF>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
#include <utility>

struct CDDPicture::DrawRequest
{
    QRectF rect;
    QPolygonF corners; // of the outline
    const sw::Image* mask = nullptr;
    std::shared_ptr<const sw::Image> maskHolder;
    const CDDColor* tint = nullptr;
    float opacity = 1;
    CDDDrawer* drawer = nullptr;
    int placing = kPlacingOnce;
    double angle = 0;
    bool flipX = false;
    bool flipY = false;
    float tileScale = 0;
    const QPainterPath* clipPath = nullptr;
    double fillAngle = 0;
    int filling = kFillingStretch;
    int componentType = 0;

    bool tiled() const { return placing == kPlacingTiled; }
    // The output's look-over this drawing is for; null when it paints.
    sw::PictureNeeds* needs() const { return drawer->pictureNeeds(); }
    // A turned fill inside an outline keeps the picture from being mirrored.
    bool turnsInsideOutline() const { return clipPath && fillAngle != 0; }
};

namespace {

// At most this many tiles are drawn one by one; smaller tiles are enlarged.
constexpr double kMaxTiles = 65536;

using sw::mirrorInside;
using sw::turnAbout;

QTransform mirroredAndTurned(const QRectF& rect, bool flipX, bool flipY, double angle)
{
    QTransform transform;
    const QPointF c = rect.center();
    transform.translate(c.x(), c.y());
    transform.rotate(angle * 180.0 / std::numbers::pi);
    transform.scale(flipX ? -1 : 1, flipY ? -1 : 1);
    transform.translate(-c.x(), -c.y());
    return transform;
}

// Where the picture (of this size: its crop, or all of it) lies in the frame.
QRectF layoutRect(int placing, int filling, const QSizeF& content, const QRectF& frame)
{
    if (placing == kPlacingCover)
        return imageRectForImageOut(content, frame);
    switch (filling) {
    case kFillingFit:
        return imageRectForImage(content, frame);
    case kFillingCover:
        return imageRectForImageOut(content, frame);
    default:
        return frame;
    }
}

// One tile: tileScale square points with the picture's proportions. A scale
// that gives no tile (0, negative, not a number) takes the picture's own area.
QSizeF tileSize(float tileScale, const QSizeF& content, const QRectF& rect)
{
    const double aspect = content.width() / content.height();
    double area = tileScale;
    if (!(area > 0) || !std::isfinite(area))
        area = std::max(1.0, content.width() * content.height());
    QSizeF tile(std::sqrt(area * aspect), std::sqrt(area * aspect) / aspect);
    const double count = (rect.width() / tile.width()) * (rect.height() / tile.height());
    if (count > kMaxTiles)
        tile *= std::sqrt(count / kMaxTiles);
    return tile;
}

QSize boundedPixels(double w, double h, qint64 maxPixels)
{
    QSize size(std::max(1, int(std::ceil(w - 1e-9))), std::max(1, int(std::ceil(h - 1e-9))));
    const double pixels = double(size.width()) * size.height();
    if (pixels > double(maxPixels)) {
        const double f = std::sqrt(double(maxPixels) / pixels);
        size = QSize(std::max(1, int(size.width() * f)), std::max(1, int(size.height() * f)));
    }
    return size;
}

bool withinTwice(int have, int need)
{
    return have >= need && have <= 2 * need;
}

// The image with its alpha multiplied by the opacity. Qt's painter opacity
// blends an operation's result with what was there; the platform's fraction
// scales the source, which is this.
QImage withOpacity(const QImage& image, float opacity)
{
    if (!(opacity < 1))
        return image;
    QImage faded(image.size(), QImage::Format_ARGB32_Premultiplied);
    faded.fill(Qt::transparent);
    QPainter painter(&faded);
    painter.setOpacity(std::max(0.0f, opacity));
    painter.drawImage(0, 0, image);
    return faded;
}

// A picture made on the way (a screen cache, a tile, a picture composed off
// screen): an image of these pixels, or, while an output is looked over, a
// device of the look-over, on which nothing is painted nor kept.
class OnTheWay
{
public:
    OnTheWay(const QSize& pixels, sw::PictureNeeds* needs)
    {
        if (needs) {
            m_looking = needs->device(pixels);
            return;
        }
        m_image = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
        if (!m_image.isNull())
            m_image.fill(Qt::transparent);
    }
    bool usable() const { return m_looking || !m_image.isNull(); }
    QPaintDevice* device() { return m_looking ? m_looking.get() : static_cast<QPaintDevice*>(&m_image); }
    const QImage& image() const { return m_image; }

private:
    QImage m_image;
    std::unique_ptr<QPaintDevice> m_looking;
};

} // namespace

// ---- entry

void CDDPicture::draw(double x, double y, double w, double h, bool masked, const CDDPicture* mask,
                      bool tinted, const CDDColor* tint, float opacity, CDDDrawer* drawer, int placing,
                      double angle, bool flipX, bool flipY, bool rotateFrame, float tileScale,
                      const QPainterPath* clipPath, double fillAngle, int filling, int componentType,
                      const CDDColor* outlineColor, const CDDPen* outlinePen)
{
    if (!drawer || !drawer->painter())
        return;
    ensureImage();
    // An output looked over asks for its pictures from outside, the mask's too; one that is not drawn is
    // named to the user before the output is made. Their looks and vectors are not waited for one by
    // one here: a look-over goes on past them, and they are made together before the next.
    if (sw::PictureNeeds* needs = drawer->pictureNeeds()) {
        const sw::Image* maskImage = masked && mask ? mask->getData().get() : nullptr;
        // Its vectors only where the output plays them: pixels on the window's thread take none.
        const auto undecided = [needs](const sw::Image* image) {
            const sw::VectorImage* vector = image ? image->vector() : nullptr;
            return vector && (!vector->decided() || (needs->playsVectors() && !vector->vectorsDecided()));
        };
        if (m_image)
            needs->picture(*m_image);
        if (maskImage)
            needs->picture(*maskImage);
        if (undecided(m_image.get()) || undecided(maskImage))
            return;
    }
    DrawRequest request;
    QPolygonF corners({QPointF(x, y), QPointF(x + w, y), QPointF(x + w, y + h), QPointF(x, y + h)});
    if (rotateFrame && angle != 0) {
        // The edit background: the frame is the box of its corners turned back.
        for (QPointF& corner : corners) {
            double cx = corner.x(), cy = corner.y();
            rotatePoint(&cx, &cy, -angle, w / 2, h / 2);
            corner = QPointF(cx, cy);
        }
        request.rect = QRectF(corners[0], corners[2]).normalized();
    } else {
        request.rect = QRectF(x, y, w, h);
    }
    request.corners = corners;
    if (masked && mask && mask->hasImage()) {
        request.maskHolder = mask->m_image;
        request.mask = mask->m_image.get();
    }
    request.tint = tinted ? tint : nullptr;
    request.opacity = opacity;
    request.drawer = drawer;
    request.placing = placing;
    request.angle = angle;
    request.flipX = flipX;
    request.flipY = flipY;
    request.tileScale = tileScale;
    request.clipPath = clipPath && !clipPath->isEmpty() ? clipPath : nullptr;
    request.fillAngle = fillAngle;
    request.filling = filling;
    request.componentType = componentType;

    // On screen a picture from outside that is refused still shows, as its stand-in: a light frame when
    // it was not read (its document's budget spent, no helper), crossed when it is refused of its own.
    // Outputs name it instead.
    const sw::VectorImage* vector = m_image ? m_image->vector() : nullptr;
    const bool drawn = hasImage() || (drawer->m_bOnScreen && vector && !vector->refusal().isEmpty());
    if (drawn && !request.rect.isEmpty()) {
        if (!drawer->m_bOnScreen && !drawer->m_bShadowPass)
            drawPrint(request);
        else
            drawScreen(request);
    }
    if (outlinePen)
        drawOutline(request, outlineColor, *outlinePen);
}

QSizeF CDDPicture::contentSize() const
{
    if (m_bHasSrcRect && m_srcRect.width() > 0 && m_srcRect.height() > 0)
        return m_srcRect.size();
    return m_image->size();
}

QRectF CDDPicture::cropOrAll() const
{
    return m_bHasSrcRect ? m_srcRect : QRectF();
}

void CDDPicture::drawOutline(const DrawRequest& request, const CDDColor* color, const CDDPen& pen)
{
    QPainter& painter = *request.drawer->painter();
    painter.save();
    QPen stroke(color && color->hasColor() ? color->toQColor() : painter.pen().color());
    stroke.setCapStyle(Qt::FlatCap);
    stroke.setJoinStyle(Qt::MiterJoin);
    pen.set(stroke);
    painter.setPen(stroke);
    painter.setBrush(Qt::NoBrush);
    turnAbout(painter, request.rect.center(), request.angle);
    painter.drawPolygon(request.corners);
    painter.restore();
}

// ---- laying the picture out

void CDDPicture::drawTiles(QPainter& painter, const QRectF& area, const QSizeF& tile) const
{
    const QRectF crop = cropOrAll();
    // A picture drawn as pixels is drawn once, for one tile at the device's
    // resolution, and that tile repeated.
    QImage pixels;
    if (const sw::VectorImage* vector = m_image->vector(); vector && vector->drawnAsPixels(painter)) {
        const QTransform device = painter.deviceTransform();
        const QSize size =
            boundedPixels(tile.width() * std::hypot(device.m11(), device.m12()),
                          tile.height() * std::hypot(device.m21(), device.m22()), kMaxCachePixels);
        OnTheWay drawn(size, sw::PictureNeeds::of(painter));
        if (drawn.usable()) {
            QPainter on(drawn.device());
            m_image->draw(on, QRectF(QPointF(0, 0), QSizeF(size)), crop);
        }
        pixels = drawn.image();
    }
    for (double ty = area.top(); ty < area.bottom(); ty += tile.height()) {
        for (double tx = area.left(); tx < area.right(); tx += tile.width()) {
            const QRectF cell(tx, ty, tile.width(), tile.height());
            painter.save();
            painter.setClipRect(cell, Qt::IntersectClip);
            if (!pixels.isNull())
                painter.drawImage(cell, pixels);
            else
                m_image->draw(painter, cell, crop);
            painter.restore();
        }
    }
}

void CDDPicture::drawLaidOut(QPainter& painter, const DrawRequest& request, const QRectF& area) const
{
    const QRectF layout = layoutRect(request.placing, request.filling, contentSize(), area);
    painter.save();
    painter.setClipRect(layout, Qt::IntersectClip);
    m_image->draw(painter, layout, cropOrAll());
    painter.restore();
}

// ---- screen route

void CDDPicture::drawStandIn(const DrawRequest& request) const
{
    const QRectF& rect = request.rect;
    QPainter& painter = *request.drawer->painter();
    painter.save();
    if (request.clipPath)
        painter.setClipPath(
            mirroredAndTurned(rect, request.flipX, request.flipY, request.angle).map(*request.clipPath),
            Qt::IntersectClip);
    painter.setOpacity(painter.opacity() * request.opacity);
    // A stand-in for a moment: scaled at the least cost, as many stacked pictures may stand in at once.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    turnAbout(painter, rect.center(), request.angle);
    if (m_image->isValid())
        m_image->draw(painter, rect);
    else if (const QSize pixels = sw::Image::devicePixels(painter, rect); !pixels.isEmpty())
        m_image->vector()->drawPixels(painter, rect, pixels);
    painter.restore();
}

void CDDPicture::drawScreen(const DrawRequest& request)
{
    const QRectF& rect = request.rect;
    // Not yet read, or not drawn at all: on screen its stand-in over the rectangle, inside the outline and
    // as faded as the picture will be, and no cache of it; nothing in an output's shadow.
    if (m_image->size().isEmpty()) {
        if (request.drawer->m_bOnScreen)
            drawStandIn(request);
        return;
    }
    const double w = rect.width(), h = rect.height();
    const double scale = request.drawer->m_dScale;
    const QSizeF content = contentSize();
    const QSizeF tile = request.tiled() ? tileSize(request.tileScale, content, rect) : QSizeF();
    double pw = std::ceil(scale * w - 1e-9), ph = std::ceil(scale * h - 1e-9);
    if (m_image->isBitmap() && !request.clipPath) {
        // No more pixels than the bitmap has.
        const QSize bitmap = m_image->pixelSize();
        if (request.tiled()) {
            if (bitmap.width() < scale * tile.width() && bitmap.height() < scale * tile.height()) {
                pw = w / tile.width() * bitmap.width();
                ph = h / tile.height() * bitmap.height();
            }
        } else if (bitmap.width() < pw && bitmap.height() < ph) {
            pw = bitmap.width();
            ph = bitmap.height();
        }
    }
    const QSize pixels = boundedPixels(pw, ph, kMaxCachePixels);

    // An output looked over: the cache it would draw is drawn onto the look-over, and kept as it was.
    if (sw::PictureNeeds* needs = request.needs()) {
        OnTheWay looking(pixels, needs);
        QPainter painter(looking.device());
        paintCache(painter, request, pixels, tile);
        return;
    }
    const quint64 arrivedBefore = m_cacheArrivals;
    bool onlyArrived = false;
    if (cacheInputsChanged(request, pixels, &onlyArrived)) {
        // A picture from outside's first cache, where its stand-in shows it as it will be, or only a better
        // drawing of it came: either may wait for the next paint. Not in a shadow's silhouette, which is
        // kept as it is drawn.
        const bool plain = m_image->vector() && !request.mask && !request.tint && !request.tiled() &&
                           !request.flipX && !request.flipY;
        const bool mayWait = !request.drawer->m_bShadowPass && (m_cache.isNull() ? plain : onlyArrived);
        if (mayWait && !request.drawer->mayRemakeNow()) {
            // Asked again at the next paint, which may put it off in turn.
            if (m_cache.isNull()) {
                m_bCacheDirty = true;
                drawStandIn(request);
                return;
            }
            m_cacheArrivals = arrivedBefore;
        } else {
            renderCache(request, pixels, tile);
        }
    }
    if (m_cache.isNull())
        return;

    QPainter& painter = *request.drawer->painter();
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    turnAbout(painter, rect.center(), request.angle);
    if (!request.drawer->m_bShadowPass)
        mirrorInside(painter, rect, request.flipX, request.flipY);
    painter.drawImage(QRectF(rect.x(), rect.y(), m_cache.width() * w / pixels.width(),
                             m_cache.height() * h / pixels.height()),
                      m_cache);
    painter.restore();
    if (m_bIsLoading)
        request.drawer->DrawLoadingText(rect.x(), rect.y(), w, h);
}

bool CDDPicture::cacheInputsChanged(const DrawRequest& request, const QSize& pixels, bool* onlyArrived)
{
    bool dirty = m_bCacheDirty;
    auto update = [&dirty](auto& stored, const auto& value) {
        if (stored != value) {
            stored = value;
            dirty = true;
        }
    };
    if (!request.mask) {
        if (m_bCacheMasked) {
            m_bCacheMasked = false;
            m_cacheMask.reset();
            dirty = true;
        }
    } else if (!m_bCacheMasked || m_cacheMask.lock().get() != request.mask) {
        m_bCacheMasked = true;
        m_cacheMask = request.maskHolder;
        dirty = true;
    }
    if (!request.tint) {
        if (m_bCacheHasTint) {
            m_bCacheHasTint = false;
            dirty = true;
        }
    } else if (!m_bCacheHasTint || m_cacheTint != *request.tint) {
        m_bCacheHasTint = true;
        m_cacheTint = *request.tint;
        dirty = true;
    }
    update(m_cacheOpacity, request.opacity);
    update(m_cacheCompType, request.componentType);
    update(m_cacheFilling, request.filling);
    update(m_cacheFillAngle, request.fillAngle);
    update(m_cacheSize, pixels);
    // What else the cache shows: the placing, the tiles, the outline it is
    // clipped to, and the mirroring a turned fill undoes inside it.
    update(m_cachePlacing, request.placing);
    update(m_cacheTileScale, request.tiled() ? request.tileScale : 0.0f);
    update(m_cacheClip, request.clipPath ? *request.clipPath : QPainterPath());
    update(m_cacheFlipX, request.turnsInsideOutline() && request.flipX);
    update(m_cacheFlipY, request.turnsInsideOutline() && request.flipY);
    // A picture from outside whose drawing (or its mask's) has come since.
    const quint64 arrivals = m_image->arrivals() + (request.mask ? request.mask->arrivals() : 0);
    const bool arrived = std::exchange(m_cacheArrivals, arrivals) != arrivals;
    if (onlyArrived)
        *onlyArrived = arrived && !dirty;
    return dirty || arrived;
}

void CDDPicture::renderCache(const DrawRequest& request, const QSize& pixels, const QSizeF& tile)
{
    const QSize have = m_cache.size();
    if (m_cache.isNull() || !withinTwice(have.width(), pixels.width()) ||
        !withinTwice(have.height(), pixels.height())) {
        const QSize size(!m_cache.isNull() && withinTwice(have.width(), pixels.width()) ? have.width()
                                                                                        : pixels.width(),
                         !m_cache.isNull() && withinTwice(have.height(), pixels.height()) ? have.height()
                                                                                          : pixels.height());
        m_cache = QImage(size, QImage::Format_ARGB32_Premultiplied);
        if (m_cache.isNull())
            return;
    }
    m_cache.fill(Qt::transparent);
    m_bCacheDirty = false;
    ++m_cacheRenderCount;
    QPainter painter(&m_cache);
    paintCache(painter, request, pixels, tile);
}

QImage CDDPicture::maskPixels(const DrawRequest& request, const QSize& pixels) const
{
    if (sw::PictureNeeds* needs = request.needs()) {
        needs->drawing(*request.mask, pixels);
        return {};
    }
    return request.mask->rasterized(pixels);
}

void CDDPicture::paintCache(QPainter& painter, const DrawRequest& request, const QSize& pixels,
                            const QSizeF& tile) const
{
    const QRectF& rect = request.rect;
    const QRectF area(0, 0, pixels.width(), pixels.height());
    const double sx = pixels.width() / rect.width(), sy = pixels.height() / rect.height();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (request.clipPath) {
        QTransform toCache;
        toCache.scale(sx, sy);
        toCache.translate(-rect.x(), -rect.y());
        painter.setClipPath(toCache.map(*request.clipPath));
        if (request.fillAngle != 0) {
            mirrorInside(painter, area, request.flipX, request.flipY);
            turnAbout(painter, area.center(), request.fillAngle);
        }
    }
    if (request.tiled()) {
        const QSize tilePixels = boundedPixels(tile.width() * sx, tile.height() * sy, kMaxCachePixels);
        OnTheWay tileImage(tilePixels, request.needs());
        if (tileImage.usable()) {
            QPainter tilePainter(tileImage.device());
            tilePainter.setRenderHint(QPainter::SmoothPixmapTransform);
            m_image->draw(tilePainter, QRectF(QPointF(0, 0), QSizeF(tilePixels)), cropOrAll());
            tilePainter.end();
            if (!tileImage.image().isNull())
                painter.fillRect(area, QBrush(tileImage.image()));
        }
    } else {
        drawLaidOut(painter, request, area);
    }
    if (request.tint) {
        painter.setCompositionMode(QPainter::CompositionMode_SourceAtop);
        painter.fillRect(area, request.tint->toQColor());
    }
    if (request.mask || request.opacity < 1) {
        QRectF maskRect = area;
        if (!request.tiled() && request.filling == kFillingFit && request.mask)
            maskRect = imageRectForImage(contentSize(), area);
        QImage mask;
        if (request.mask)
            mask = maskPixels(request, boundedPixels(maskRect.width(), maskRect.height(), kMaxCachePixels));
        if (mask.isNull()) {
            mask = QImage(1, 1, QImage::Format_ARGB32_Premultiplied);
            mask.fill(Qt::white);
        }
        painter.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        painter.drawImage(maskRect, withOpacity(mask, request.opacity));
    }
}

// ---- print route

void CDDPicture::drawPrint(const DrawRequest& request)
{
    // Refused, or (an output looked over before it is made) not yet read: nothing to lay out. Not yet
    // read in an image drawn with what is at hand (a preview whose pictures the user stopped): its
    // stand-in shows where it goes.
    if (m_image->size().isEmpty()) {
        if (!request.needs() && m_image->vector() && m_image->refusalCause() == sw::PictureRefusal::None)
            drawStandIn(request);
        return;
    }
    QPainter& painter = *request.drawer->painter();
    const QRectF& rect = request.rect;
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (request.clipPath)
        painter.setClipPath(
            mirroredAndTurned(rect, request.flipX, request.flipY, request.angle).map(*request.clipPath),
            Qt::IntersectClip);
    // A bitmap drawn once with no more than an opacity needs no copy composed off
    // screen (three more of its size): the painter fades it as it draws, and a PDF
    // keeps the bitmap itself with the opacity. Vector pictures and tiles overlap
    // their own parts, so they are faded as a whole off screen.
    const bool fadedAsDrawn = !request.tint && !request.mask && m_image->isBitmap() && !request.tiled();
    // A vector picture that blends with what lies below (which the PDF writer
    // drops), or whose vectors are not its look, goes into a PDF as pixels at
    // the drawer's resolution, so that the print looks as the screen; all else
    // stays vectors, its fades drawn as pixels of their own (sw::Image::draw).
    const bool pixelsForPdf = PdfWriterProbe::writesPdf(painter) && !m_image->keepsLookInPdf();
    if (request.tint || request.mask || pixelsForPdf || (request.opacity < 1 && !fadedAsDrawn)) {
        const QImage composed = composeOffScreen(request);
        turnAbout(painter, rect.center(), request.angle);
        painter.setClipRect(rect, Qt::IntersectClip);
        painter.drawImage(rect, composed);
    } else {
        if (request.opacity < 1)
            painter.setOpacity(painter.opacity() * std::max(0.0f, request.opacity));
        turnAbout(painter, rect.center(), request.angle);
        placeInside(painter, request, rect);
        if (request.tiled())
            drawTiles(painter, rect, tileSize(request.tileScale, contentSize(), rect));
        else
            drawLaidOut(painter, request, rect);
    }
    painter.restore();
}

// The mirroring of the picture inside its rectangle; a turned fill inside an
// outline is turned by the fill angle instead (as the screen cache shows it).
void CDDPicture::placeInside(QPainter& painter, const DrawRequest& request, const QRectF& rect) const
{
    if (request.turnsInsideOutline())
        turnAbout(painter, rect.center(), request.fillAngle);
    else
        mirrorInside(painter, rect, request.flipX, request.flipY);
}

QImage CDDPicture::composeOffScreen(const DrawRequest& request) const
{
    const QRectF& rect = request.rect;
    const double w = rect.width(), h = rect.height();
    const double scale = request.drawer->m_dScale;
    const QSizeF content = contentSize();
    const QSizeF tile = request.tiled() ? tileSize(request.tileScale, content, rect) : QSizeF();
    double ow = scale * w, oh = scale * h;
    if (m_image->isBitmap() && !request.clipPath) {
        const QSize bitmap = m_image->pixelSize();
        if (!request.tiled()) {
            ow = bitmap.width();
            oh = bitmap.height();
        } else if (scale * tile.width() > bitmap.width() && scale * tile.height() > bitmap.height()) {
            ow = bitmap.width() * w / tile.width();
            oh = bitmap.height() * h / tile.height();
        }
    }
    const QSize pixels = boundedPixels(ow, oh, kMaxCachePixels);
    const double sx = pixels.width() / w, sy = pixels.height() / h;
    const QRectF local(0, 0, w, h);

    OnTheWay composed(pixels, request.needs());
    if (!composed.usable())
        return {};
    QPainter painter(composed.device());
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.scale(sx, sy);
    placeInside(painter, request, local);
    if (request.tiled()) {
        // Whole pixels a tile, as on screen.
        const QSizeF pixelTile(std::ceil(tile.width() * sx) / sx, std::ceil(tile.height() * sy) / sy);
        drawTiles(painter, local, pixelTile);
    } else {
        drawLaidOut(painter, request, local);
    }
    if (request.mask) {
        const QRectF maskRect = request.filling == kFillingFit && !request.tiled()
                                    ? layoutRect(request.placing, request.filling, content, local)
                                    : local;
        const QImage mask = maskPixels(
            request, boundedPixels(maskRect.width() * sx, maskRect.height() * sy, kMaxCachePixels));
        painter.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        painter.drawImage(maskRect, mask);
    }
    painter.end();
    const QImage& picture = composed.image();
    if (picture.isNull() || (!request.tint && !(request.opacity < 1)))
        return picture;

    QImage result(pixels, QImage::Format_ARGB32_Premultiplied);
    result.fill(request.tint ? request.tint->toQColor() : QColor(Qt::transparent));
    QPainter over(&result);
    over.setCompositionMode(QPainter::CompositionMode_DestinationAtop);
    over.drawImage(0, 0, withOpacity(picture, request.opacity));
    return result;
}
