/*
 * Draws components, a document's sides or random shapes into a painter, and turns the drawing into
 * PDF bytes or an image. PDFData and image both reach renderPage, which maps the bounds to the
 * frame and calls drawRect; that picks the drawing by the mode fixed at construction. The page is
 * shared state: rectForPage stores it in _currPage and drawRect reads it later, so a page has to
 * be chosen before it is drawn. PDFData walks through the pages and leaves the last one current,
 * while image draws whichever page is current.
 */
#include "foundation/CCRenderingView.h"
#include "foundation/CDDDrawableComponent.h"
#include "foundation/CDDDrawer.h"
#include "foundation/CDDRenderableDocument.h"
#include "platform/picture/PictureOutput.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// Margin between a crop mark and the content edge, points.
constexpr double kCropMarkGap = 4.5;

// The C library generator, as the random patterns have always used: the
// caller decides the seed.
int randomBelow(int n)
{
    // Gives 0 to n - 1. A range of zero or less gives 0, which avoids a modulo by zero and takes
    // no number from the sequence.
    return n > 0 ? std::rand() % n : 0;
}

QColor randomColor()
{
    // One declarator after another fixes the order in which the generator is called; as arguments
    // of QColor the order would be up to the compiler, and a seed would not give the same colours
    // everywhere.
    const int r = randomBelow(256), g = randomBelow(256), b = randomBelow(256), a = randomBelow(256);
    return QColor(r, g, b, a);
}

QPen randomPen()
{
    // The colour is drawn before the width, which keeps the sequence repeatable. Widths run from 2
    // to 11.
    const QColor color = randomColor();
    return QPen(color, randomBelow(10) + 2);
}

QPointF randomPoint(int w, int h)
{
    // From -w to w - 1: with w = 100, -100 to 99. Points can therefore lie left of or above the
    // area, and curves enter it from outside.
    const int x = randomBelow(2 * w) - w;
    const int y = randomBelow(2 * h) - h;
    return QPointF(x, y);
}

} // namespace

// The clip path is copied, and its presence is kept apart in m_bHasClip: an empty path that was
// passed in clips everything away, whereas a null pointer means no clipping. The resolution loses
// its fraction.
CCRenderingView::CCRenderingView(const QRectF& frame, float markerSize, Components components,
                                 Components backComponents, const QPainterPath* clip, bool cutLines,
                                 int rotateMode, bool fitAddressPanel, bool fimBarcodeDrawing, bool printing,
                                 bool drawBackground, float resolution,
                                 const CFTComponentsInterface* ftInterface)
    : mMode(Mode::Components), mFrame(frame), mBounds(frame), m_components(std::move(components)),
      m_backComps(std::move(backComponents)), m_bDrawCutLines(cutLines), m_nRotateMode(rotateMode),
      m_bDrawBackground(drawBackground), m_bHasClip(clip != nullptr),
      m_clipPath(clip ? *clip : QPainterPath()), m_markerSize(markerSize), m_resolution(int(resolution)),
      m_bFitAddressPanel(fitAddressPanel), m_bFIMBarcodeDrawing(fimBarcodeDrawing), m_bPrinting(printing),
      m_ftInterface(ftInterface)
{
}

CCRenderingView::CCRenderingView(const QRectF& frame, int randomType)
    : mMode(Mode::Random), mFrame(frame), mBounds(frame), m_randomType(randomType)
{
}

// Margin, clip, background and crop marks keep their defaults, so a side is drawn bare at
// resolution 600. A null document is accepted: it has no pages and draws nothing.
CCRenderingView::CCRenderingView(const QRectF& frame, CDDRenderableDocument* document, int rotateMode)
    : mMode(Mode::Document), mFrame(frame), mBounds(frame), _document(document), m_nRotateMode(rotateMode),
      m_bPrinting(true), m_ftInterface(document ? document->componentsInterface() : nullptr)
{
}

int CCRenderingView::pageCount() const
{
    // Zero pages, from a null document or one without sides, make PDFData answer empty data.
    if (mMode == Mode::Document)
        return _document ? _document->sideCount() : 0;
    return 1;
}

QRectF CCRenderingView::rectForPage(int page)
{
    // The number is stored unchecked; drawRect tests it in document mode.
    _currPage = page;
    return mBounds;
}

void CCRenderingView::drawRect(QPainter* painter)
{
    if (!painter)
        return;
    switch (mMode) {
    case Mode::Random:
        drawRandomPattern(painter);
        break;
    case Mode::Components:
        drawComponents(painter, m_components, m_backComps, m_ftInterface);
        break;
    case Mode::Document:
        // Pages count from 1 and sides from 0, so page 1 draws side 0. A page outside the range
        // leaves the painter untouched.
        if (_document && _currPage >= 1 && _currPage <= _document->sideCount()) {
            _document->validateObjectsValue();
            drawComponents(painter, _document->drawableComponents(_currPage - 1, false),
                           _document->drawableComponents(_currPage - 1, true), m_ftInterface);
        }
        break;
    }
}

// Paints from the bottom up: background, back components, the FIM bars, front components, then
// crop marks. w and h are the content's size without the margin on both sides: bounds 270 wide
// with a marker of 9 leave 252.
void CCRenderingView::drawComponents(QPainter* painter, const Components& front, const Components& back,
                                     const CFTComponentsInterface* components)
{
    painter->save();
    const double marker = m_markerSize;
    const double w = mBounds.width() - 2 * marker, h = mBounds.height() - 2 * marker;
    // Set before the margin shift and the rotation, so the path is in the view's coordinates.
    // Intersecting keeps a clip the caller had set; it holds for the crop marks too, until the
    // restore.
    if (m_bHasClip)
        painter->setClipPath(m_clipPath, Qt::IntersectClip);

    CDDDrawer drawer(!m_bPrinting, painter);
    // Device dots per point: 600 gives about 8.33, 72 gives 1.
    drawer.m_dScale = m_resolution / 72.0;

    if (m_bDrawBackground)
        painter->fillRect(QRectF(0, 0, w, h), Qt::white);
    if (marker > 0)
        painter->translate(marker, marker);
    // Taken after the margin shift but before the rotation, so that the crop marks can return to
    // it.
    const QTransform content = painter->transform();
    switch (m_nRotateMode) {
    case 0:
        break;
    case 1:
        // Maps (x, y) to (y, h - x): the content's origin lands at the lower left and its x axis
        // runs upwards. The shift by h brings the turned content back onto the page; case 3
        // mirrors this with (w - y, x).
        painter->setTransform(QTransform(0, -1, 1, 0, 0, h), true);
        break;
    case 2:
        painter->setTransform(QTransform(-1, 0, 0, -1, w, h), true);
        break;
    case 3:
        painter->setTransform(QTransform(0, 1, -1, 0, w, 0), true);
        break;
    default:
        painter->rotate(-90.0 * m_nRotateMode);
        break;
    }

    for (CDDDrawableComponent* component : back)
        if (component)
            component->Draw(&drawer, false, components, false, true);
    if (m_bFIMBarcodeDrawing) {
        const double pitch = CDDDrawer::FIM_BARCODE_WIDTH + CDDDrawer::FIM_BARCODE_SPACE;
        // Placed 144 points plus nine bar pitches from the right edge; on narrower content it is
        // held at the left edge instead of going negative.
        drawer.DrawFIMBarcode(std::max(0.0, (w - 144) - 9 * pitch), 45, 0);
    }
    for (CDDDrawableComponent* component : front)
        if (component)
            component->Draw(&drawer, false, components, false, true);

    if (m_bDrawCutLines) {
        // Crop marks belong to the output page, whatever way the content is turned.
        painter->setTransform(content);
        drawCropMarks(painter, w, h);
    }
    painter->restore();
}

void CCRenderingView::drawCropMarks(QPainter* painter, double w, double h) const
{
    // The origin is the content's corner, so marks lie at negative coordinates or past w and h.
    // With a margin of 18, the left ones run from -18 to -4.5.
    const double m = m_markerSize, gap = kCropMarkGap;
    // A margin too narrow to hold a mark gets none: it would run back over the content.
    if (!(m > gap))
        return;
    painter->save();
    // Flat caps end a mark exactly at its end point; square ones would reach into the gap.
    painter->setPen(QPen(Qt::black, 0.5, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    for (double y : {0.0, h}) {
        painter->drawLine(QPointF(-m, y), QPointF(-gap, y));
        painter->drawLine(QPointF(w + gap, y), QPointF(w + m, y));
    }
    for (double x : {0.0, w}) {
        painter->drawLine(QPointF(x, -m), QPointF(x, -gap));
        painter->drawLine(QPointF(x, h + gap), QPointF(x, h + m));
    }
    painter->restore();
}

void CCRenderingView::drawRandomPattern(QPainter* painter) const
{
    const int w = int(mBounds.width()), h = int(mBounds.height());
    // A pattern needs a whole point in each direction (the generator divides by both).
    if (w < 1 || h < 1)
        return;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    switch (m_randomType) {
    case 0:
    case 1:
        for (int i = 0; i < 20; ++i) {
            QPainterPath shape;
            if (m_randomType == 0) {
                const int x = randomBelow(w), y = randomBelow(h), sw = randomBelow(w), sh = randomBelow(h);
                shape.addRect(QRectF(x, y, sw, sh));
            } else {
                const int cx = randomBelow(w), cy = randomBelow(h), r = randomBelow(std::min(w, h));
                shape.addEllipse(QPointF(cx, cy), r, r);
            }
            if (i % 2 == 0)
                painter->strokePath(shape, randomPen());
            else
                painter->fillPath(shape, randomColor());
        }
        break;
    case 2:
        for (int i = 0; i < 10; ++i) {
            QPainterPath curve;
            const QPointF start = randomPoint(w, h);
            curve.moveTo(start);
            // 0 to 17 pieces, curves and straight lines by turns. With none, an outlined path has
            // nothing to show, while a filled one still gets its closing curve.
            const int segments = randomBelow(18);
            for (int j = 0; j < segments; ++j) {
                if (j % 2 == 0) {
                    const QPointF c1 = randomPoint(w, h), c2 = randomPoint(w, h), end = randomPoint(w, h);
                    curve.cubicTo(c1, c2, end);
                } else {
                    curve.lineTo(randomPoint(w, h));
                }
            }
            if (i % 2 == 0) {
                painter->strokePath(curve, randomPen());
            } else {
                const int c1x = randomBelow(2 * w), c1y = randomBelow(2 * h);
                const int c2x = randomBelow(2 * w), c2y = randomBelow(2 * h);
                // Ends at the starting point, so closing the path adds no visible straight edge.
                curve.cubicTo(QPointF(c1x, c1y), QPointF(c2x, c2y), start);
                curve.closeSubpath();
                painter->fillPath(curve, randomColor());
            }
        }
        break;
    default:
        break;
    }
    painter->restore();
}

void CCRenderingView::renderPage(QPainter* painter)
{
    painter->save();
    // A point p lands at (p - top left) * frame / bounds. Bounds (10, 20, 100, 50) on a 200 by 100
    // frame send (110, 70) to (200, 100). Empty bounds skip the scaling, which would divide by
    // zero.
    if (mBounds.width() > 0 && mBounds.height() > 0)
        painter->scale(mFrame.width() / mBounds.width(), mFrame.height() / mBounds.height());
    painter->translate(-mBounds.topLeft());
    drawRect(painter);
    painter->restore();
}

QByteArray CCRenderingView::PDFData(QString* refusal)
{
    const int pages = pageCount();
    if (!(mFrame.width() > 0 && mFrame.height() > 0) || pages < 1)
        return {};
    QByteArray data;
    QBuffer buffer(&data);
    if (!buffer.open(QIODevice::WriteOnly))
        return {};
    {
        // The inner block ends the writer's life before the data is returned. At 72 dots per inch
        // one painter unit is one point.
        QPdfWriter writer(&buffer);
        writer.setResolution(72);
        // An exact match keeps Qt from replacing the frame's size with a standard paper size close
        // to it.
        const QPageSize size(mFrame.size(), QPageSize::Point, QString(), QPageSize::ExactMatch);
        if (!writer.setPageLayout(QPageLayout(size, QPageLayout::Portrait, QMarginsF())))
            return {};
        // Its pictures from outside made first, together.
        sw::PictureOutput prepared = sw::PictureOutput::prepare(
            writer,
            [&](QPainter& painter) {
                for (int page = 1; page <= pages; ++page) {
                    rectForPage(page);
                    renderPage(&painter);
                }
            },
            QStringLiteral("the PDF"));
        if (!prepared.ready()) {
            if (refusal)
                *refusal = prepared.refusal();
            return {};
        }
        QPainter painter;
        if (!painter.begin(&writer))
            return {};
        bool paged = true;
        const bool drawn = prepared.draw([&] {
            for (int page = 1; page <= pages; ++page) {
                // The painter's begin opens the first page, so three pages need two calls. The
                // flag carries a failure out of the lambda, which returns nothing.
                if (page > 1 && !writer.newPage()) {
                    paged = false;
                    return;
                }
                rectForPage(page);
                renderPage(&painter);
            }
        });
        if (!drawn && refusal)
            *refusal = prepared.refusal();
        // end comes first in the condition so that the PDF is finished even when drawing failed.
        if (!painter.end() || !drawn || !paged)
            return {};
    }
    return data;
}

QImage CCRenderingView::image(double pixelsPerPoint, QString* refusal)
{
    // Part of a pixel counts as a whole one, but the small subtraction absorbs rounding noise:
    // 300.0000000001 stays 300, 300.2 becomes 301.
    const QSize size(int(std::ceil(mFrame.width() * pixelsPerPoint - 1e-9)),
                     int(std::ceil(mFrame.height() * pixelsPerPoint - 1e-9)));
    if (size.isEmpty() || !(pixelsPerPoint > 0))
        return {};
    QImage result(size, QImage::Format_ARGB32_Premultiplied);
    if (result.isNull())
        return {};
    // A new QImage holds undefined pixels until it is filled.
    result.fill(Qt::transparent);
    const auto draw = [&](QPainter& painter) {
        painter.setRenderHint(QPainter::Antialiasing);
        painter.scale(pixelsPerPoint, pixelsPerPoint);
        renderPage(&painter);
    };
    const sw::PictureOutput drawn = sw::PictureOutput::drawOnto(result, draw, QStringLiteral("the image"));
    if (!drawn.ready()) {
        if (refusal)
            *refusal = drawn.refusal();
        return {};
    }
    return result;
}
