// Painting the canvas: the desk, the element's surface with its paper colour and
// shadow, the components, the foreground while the background is edited, the
// rubber band, the veil outside the surface, the selection marks, the fold
// lines and the margin guides. Screen-constant lines use cosmetic pens.
#include "canvas/CCDDocView.h"

#include "document/CCDDocument.h"
#include "foundation/CCDMainPropertiesController.h"
#include "foundation/CDDDrawer.h"
#include "kernel/catalogues/CCDDesignElementFormat.h"
#include "kernel/document/CFTCDDocument.h"
#include "kernel/document/CFTCDDocumentController.h"
#include "kernel/view/CFTCDView.h"
#include "platform/picture/Image.h"
#include "platform/picture/PictureBudget.h"

#include <QPaintEvent>
#include <QPainter>
#include <QTimer>

#include <cmath>
#include <numbers>

namespace {

const QColor kDesk = QColor::fromRgbF(0.932f, 0.932f, 0.932f);
// The desk's grey at 80 %, so parts of components that overhang the surface stay faintly visible.
const QColor kVeil = QColor::fromRgbF(0.932f, 0.932f, 0.932f, 0.8f);
const QColor kGuideInk = QColor(145, 200, 215);
const QColor kFoldInk = QColor::fromRgbF(0, 0, 0, 0.5f);
// The shadow falls this far below the surface on screen and is this soft.
constexpr double kShadowDrop = 2;
// In logical pixels; drawSurface multiplies it by the device pixel ratio.
constexpr double kShadowBlur = 6;

// LightScribe surfaces: outer size, smallest outer radius and inner radius.
struct LightScribeRing
{
    // The outer size is measured across the whole ring, while the other two values are radii, all
    // in the units of the element's size. For the full surface half of 332.787 is just the minimum
    // radius of 166.394.
    double outer;
    double minimumRadius;
    double innerRadius;
};

// Returns null for every type that is not LightScribe, which drawGuideLines also uses as its test.
// Content and title differ only in the inner radius.
const LightScribeRing* lightScribeRing(int type)
{
    static const LightScribeRing content{206.92913818359375, 103.46456909179688, 71.00787353515625};
    static const LightScribeRing title{206.92913818359375, 103.46456909179688, 89.00787353515625};
    static const LightScribeRing full{332.78741455078125, 166.39370727539062, 67.46456909179688};
    switch (type) {
    case kDocumentLightScribeFull:
        return &full;
    case kDocumentLightScribeContent:
        return &content;
    case kDocumentLightScribeTitle:
        return &title;
    default:
        return nullptr;
    }
}

// A cosmetic pen ignores the painter's zoom. The dash pattern counts in pen widths, so at width 1
// it gives 6 pixels drawn and 4 left out at every zoom.
QPen dashedCosmeticPen(const QColor& color)
{
    QPen pen(color, 1);
    pen.setCosmetic(true);
    pen.setDashPattern({6, 4});
    pen.setDashOffset(0);
    return pen;
}

// Three box passes along rows (step 1) or columns (step = bytes per line) of an alpha image.
void boxBlur(QImage& alpha, int radius, bool rows)
{
    // Each pass keeps a running sum over the window, so the cost does not grow with the radius.
    // Pixels beyond the ends count as 0, which fades the edges: with radius 1 and a line full of
    // 255, the first pixel becomes (0 + 255 + 255) / 3 = 170.
    const int lines = rows ? alpha.height() : alpha.width();
    const int length = rows ? alpha.width() : alpha.height();
    const int window = 2 * radius + 1;
    std::vector<int> line(length);
    for (int l = 0; l < lines; ++l) {
        // Stepping to a column by adding l bytes works only with one byte per pixel, so the image
        // has to be an 8-bit one.
        uchar* base = rows ? alpha.scanLine(l) : alpha.bits() + l;
        const qsizetype step = rows ? 1 : alpha.bytesPerLine();
        for (int pass = 0; pass < 3; ++pass) {
            // Each pass reads from this copy, since the results overwrite the image while later
            // sums still need the old values.
            for (int i = 0; i < length; ++i)
                line[i] = base[i * step];
            int sum = 0;
            for (int i = -radius; i <= radius; ++i)
                sum += i >= 0 && i < length ? line[i] : 0;
            for (int i = 0; i < length; ++i) {
                base[i * step] = uchar(sum / window);
                const int out = i - radius;
                const int in = i + radius + 1;
                // Slides the window one pixel on: the value entering on the right is added and the
                // one leaving on the left is taken off.
                sum += (in < length ? line[in] : 0) - (out >= 0 ? line[out] : 0);
            }
        }
    }
}

} // namespace

void CCDDocView::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    const QRect dirty = event->rect();
    // The desk is filled before the checks, so a canvas without a document or view still paints a
    // plain background.
    painter.fillRect(dirty, kDesk);
    if (!m_Document || !ftDocument() || !m_ftView)
        return;
    // Pictures from outside not yet at hand are drawn as they come (PictureWork.h), counted against the
    // document's work.
    const sw::PictureBudget::Scope budget(m_Document->pictureBudget());
    painter.setRenderHint(QPainter::Antialiasing);
    const QTransform transform = pointToWidget();
    painter.setTransform(transform);
    // The components are drawn in document coordinates, so the dirty rectangle is mapped back from
    // widget pixels through the inverse of the same transform.
    const QRectF dirtyPoints = transform.inverted().mapRect(QRectF(dirty));
    // The order sets what lies on top: fold lines and guides come after the veil and the
    // components, and the text editors cover them all.
    drawContent(painter, dirtyPoints);
    drawFoldLines(painter);
    drawGuideLines(painter);
    drawTextEditors(painter);
    // Pictures whose better drawings this paint left for later: soon, after the events waiting.
    if (m_ftView->morePainting())
        QTimer::singleShot(0, this, [this, dirty] { update(dirty); });
}

void CCDDocView::drawContent(QPainter& painter, const QRectF& dirty)
{
    CFTCDDocument* element = ftDocument();
    painter.save();
    element->setNSViewRect(dirty);
    const double z = convertToPoint(1.0);
    m_ftView->mZoom = z;
    // Rounds the size to whole pixels at the current zoom and converts it back: a width of 100.3
    // at zoom 1.5 is 150.45 pixels, becomes 150, and gives 100. The surface's edges so fall on
    // pixel steps.
    const double width = std::floor(element->getDocumentSizeX() * z + 0.5) / z;
    const double height = std::floor(element->getDocumentSizeY() * z + 0.5) / z;

    const QPainterPath surface = surfacePath(painter, width, height);
    drawSurface(painter, surface);

    painter.save();
    const CFTCDDocumentController* controller = ftDocumentController();
    // Components are cut off at the surface only while margins and object borders are both hidden.
    // Otherwise the overhanging parts are painted too and dimmed by the veil below.
    if (controller && !controller->m_bShowMargins && !controller->m_bShowObjectBorders)
        painter.setClipPath(surface, Qt::IntersectClip);
    // The view keeps this painter until it is set to null at the end, because DrawSelection needs
    // it as well.
    m_ftView->setPainter(&painter);
    m_ftView->Draw(dirty.x(), dirty.y(), dirty.width(), dirty.height());
    painter.restore();

    if (CCDMainPropertiesController::properties().showForegroundObjects() && m_ftView->mEditBackgroundMode &&
        !_cacheDesignView.isNull()) {
        const double pixels = z * devicePixelRatioF();
        // The stored foreground is rendered again only when it has too few pixels: a width of 200
        // at 2 device pixels per point needs 400. A larger image left from a higher zoom is simply
        // scaled down.
        if (_cacheDesignView.width() < std::ceil(width * pixels) ||
            _cacheDesignView.height() < std::ceil(height * pixels))
            cacheDesignView(m_ftView->mSide);
        painter.save();
        painter.setCompositionMode(QPainter::CompositionMode_SourceAtop);
        painter.setOpacity(0.5);
        painter.drawImage(QRectF(0, 0, width, height), _cacheDesignView);
        painter.restore();
    }

    if (m_ftView->mOperation == ViewOper::kRubberBand)
        drawSelectBox(painter, m_ftView->getNSSBRect());

    QPainterPath veil;
    // With the odd-even rule the dirty rectangle and the surface cancel out where they overlap, so
    // only the outside is filled. A hole in the surface lies inside three outlines, an odd number,
    // and is veiled as well.
    veil.setFillRule(Qt::OddEvenFill);
    veil.addRect(dirty);
    veil.addPath(surface);
    painter.fillPath(veil, kVeil);

    // Drawn after the veil and outside the clip, so the marks of components beyond the surface
    // stay clear. The view then has to let go of the painter, which lives only as long as the
    // paint event.
    m_ftView->DrawSelection();
    m_ftView->setPainter(nullptr);
    painter.restore();
}

QPainterPath CCDDocView::surfacePath(QPainter& painter, double width, double height)
{
    const CFTCDDocument* element = ftDocument();
    const int type = element->getDocumentType();
    const LightScribeRing* ring = lightScribeRing(type);
    if (!ring)
        return m_Document->documentSurfacePathForRect(QRectF(0, 0, width, height), 0);

    const double z = convertToPoint(1.0);
    const double w = element->getDocumentSizeX();
    const double h = element->getDocumentSizeY();
    // Besides building the path, this method paints here, so it must be called before the surface
    // and the components are drawn or the grey disc would cover them.
    if (type != kDocumentLightScribeFull) {
        // The unprintable part of the disc, in grey.
        QPainterPath disc = m_Document->documentSurfacePathForRect(QRectF(0, 0, w, h), 0);
        disc.setFillRule(Qt::OddEvenFill);
        painter.save();
        painter.fillPath(disc, kDesk);
        painter.strokePath(disc, QPen(QColor::fromRgbF(0.5f, 0.5f, 0.5f), 1.0));
        painter.restore();
    }
    const double outer = std::floor(z * ring->outer + 0.5) / z;
    // The outer size was rounded to whole pixels, so its half can fall below the minimum radius,
    // which then takes over.
    const double radius = std::max(outer / 2, ring->minimumRadius);
    // The angle at which the circle reaches half the outer size in height. Normally the ratio is 1
    // and the angle 90, so the two arcs form a full circle. At zoom 1.5 the title's half size
    // rounds to 103.33 against a radius of 103.46, which gives about 87 degrees and slightly
    // flattened top and bottom edges.
    const double a = std::asin(std::min(1.0, (outer / 2) / radius)) * 180 / std::numbers::pi;
    const QRectF circle(w / 2 - radius, h / 2 - radius, 2 * radius, 2 * radius);
    QPainterPath path;
    path.setFillRule(Qt::OddEvenFill);
    path.arcMoveTo(circle, -a);
    path.arcTo(circle, -a, 2 * a);
    // arcTo joins the end of the right arc to the start of the left one with a straight line, and
    // closeSubpath adds the opposite line.
    path.arcTo(circle, 180 - a, 2 * a);
    path.closeSubpath();
    const double inner = ring->innerRadius;
    // Under the odd-even rule this second outline cuts the hole out of the surface.
    path.addEllipse(QRectF(w / 2 - inner, h / 2 - inner, 2 * inner, 2 * inner));
    return path;
}

void CCDDocView::drawSurface(QPainter& painter, const QPainterPath& surface)
{
    const double scale = convertToPoint(1.0) * devicePixelRatioF();
    // Blurring is costly, so the result is kept and reused while outline and scale stay the same,
    // as when only components change.
    if (m_shadow.scale != scale || m_shadow.surface != surface) {
        // The blurred silhouette in device pixels, rendered once per outline and zoom.
        const int margin = int(std::ceil(kShadowBlur * devicePixelRatioF())) + 2;
        const QRectF bounds = QTransform::fromScale(scale, scale).mapRect(surface.boundingRect());
        // The margin leaves room for the soft edge: at a device pixel ratio of 1 it is 6 + 2 = 8
        // pixels on each side. The rectangle's corner is therefore usually negative, which the
        // translate below makes up for.
        const QRect pixels = bounds.toAlignedRect().adjusted(-margin, -margin, margin, margin);
        QImage image(pixels.size(), QImage::Format_Alpha8);
        image.fill(0);
        // The image is null if the size is empty or memory runs out. Painting on it is skipped,
        // and drawing the null image later has no effect.
        if (!image.isNull()) {
            QPainter silhouette(&image);
            silhouette.setRenderHint(QPainter::Antialiasing);
            silhouette.translate(-pixels.topLeft());
            silhouette.scale(scale, scale);
            silhouette.fillPath(surface, Qt::black);
            silhouette.end();
            // Half the blur in device pixels, at least 1: a ratio of 1 gives 3, a ratio of 2 gives
            // 6.
            const int radius = std::max(1, int(std::lround(kShadowBlur * devicePixelRatioF() / 2)));
            // Blurring the rows and then the columns of that result spreads the shadow in both
            // directions.
            boxBlur(image, radius, true);
            boxBlur(image, radius, false);
            // Drawn as it is stored: an alpha image would be converted at every paint.
            image.convertTo(QImage::Format_ARGB32_Premultiplied);
        }
        image.setDevicePixelRatio(devicePixelRatioF());
        // The offset is stored in logical pixels, matching the device pixel ratio set on the
        // image.
        m_shadow = {surface, scale, image, QPointF(pixels.topLeft()) / devicePixelRatioF()};
    }
    painter.save();
    // The image already has the zoom in it, so it is drawn without the transform; the document's
    // origin on the widget then has to be added by hand.
    painter.resetTransform();
    painter.drawImage(QPointF(m_DocOriginX, m_DocOriginY + kShadowDrop) + m_shadow.offset, m_shadow.image);
    painter.restore();
    const QColor paper = ftDocument()->getPaperColor().toQColor();
    // An invalid paper colour falls back to white.
    painter.fillPath(surface, paper.isValid() ? paper : QColor(Qt::white));
}

void CCDDocView::drawSelectBox(QPainter& painter, const QRectF& box)
{
    painter.save();
    painter.fillRect(box, m_selectColor);
    QPen outline(Qt::white, 1);
    // Without this the zoom in the painter's transform would thicken the outline.
    outline.setCosmetic(true);
    painter.setPen(outline);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(box);
    painter.restore();
}

void CCDDocView::drawFoldLines(QPainter& painter)
{
    const CFTCDDocument* element = ftDocument();
    painter.save();
    painter.setPen(dashedCosmeticPen(kFoldInk));
    for (const _foldLineCoordinates& line : element->GetFoldLinesCoordinates())
        painter.drawLine(QPointF(line.x1, line.y1), QPointF(line.x2, line.y2));
    painter.restore();
}

void CCDDocView::drawGuideLines(QPainter& painter)
{
    const CFTCDDocument* element = ftDocument();
    const CFTCDDocumentController* controller = ftDocumentController();
    if (!controller || !controller->m_bShowMargins || lightScribeRing(element->getDocumentType()))
        return;
    const double w = element->getDocumentSizeX();
    const double h = element->getDocumentSizeY();
    QPainterPath guides;
    // A custom element whose definition is gone has no format, and so no outer circle.
    const auto format = CCDDesignElementFormat::designElementFormat(element->getDocumentType(),
                                                                    element->format().formatID.string());
    const double m = element->outerMargin;
    // An outer diameter of 340 with a margin of 10 leaves a radius of 160. A margin as large as
    // half the diameter leaves none, and the arcs are skipped.
    const double radius = element->format().outerDiameter / 2 - m;
    if (format && !format->isRectangular() && radius > 0) {
        guides.addPath(CDDDrawer::PathJustArcWithCentre(w / 2, h / 2, w - m, h - 1.5 * m, radius, false));
        guides.addPath(CDDDrawer::PathJustArcWithCentre(w / 2, h / 2, w - m, h - 1.5 * m, radius, true));
    }
    // Diameters up to 0.001 count as no hole. If either is larger, the element's smallDiameter
    // flag picks the one to use.
    if (element->format().innerDiameterSmall > 0.001 || element->format().innerDiameterLarge > 0.001) {
        const double hole = element->smallDiameter ? element->format().innerDiameterSmall
                                                   : element->format().innerDiameterLarge;
        const double n = element->innerMargin;
        // The margin widens the circle's diameter: a hole of 42 with a margin of 6 gives a guide
        // 48 across, centred on the element.
        const double diameter = hole + n;
        if (diameter > 0)
            guides.addPath(
                CDDDrawer::PathCircle(w / 2 - diameter / 2, h / 2 - diameter / 2, diameter, diameter));
    }
    if (guides.isEmpty())
        return;
    painter.save();
    painter.setPen(dashedCosmeticPen(kGuideInk));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(guides);
    painter.restore();
}

void CCDDocView::cacheDesignView(int side)
{
    // Uses the document without a check, so callers must make sure there is one.
    const sw::PictureBudget::Scope budget(m_Document->pictureBudget());
    // Dropped first, so that without an element or a component list the cache stays null, which
    // drawContent takes as nothing to draw.
    _cacheDesignView = QImage();
    const CFTCDDocument* element = ftDocument();
    const std::vector<CFTComponent*>* list = element ? element->GetComponentsPtr(side, false) : nullptr;
    if (!list)
        return;
    // Rendered at zoom times device pixel ratio, the same scale drawContent uses to judge whether
    // the image is still large enough.
    _cacheDesignView =
        m_Document->cachedDesignViewForComponents(*list, convertToPoint(1.0) * devicePixelRatioF());
}
