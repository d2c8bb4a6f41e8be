/*
 * Shows a picture at a variable scale and lets the mouse draw, move and resize a crop rectangle on
 * it. A press chooses between a new band, a move and a resize; each drag step rewrites the stored
 * rectangle, and the release settles or discards it. The stored rectangle may be flipped or reach
 * outside the picture, so drawing, hit tests and callers go through getSelection, which corrects
 * it. Code that changes the selection takes shownSelection first and passes it to
 * selectionChanged, which repaints just what differs. Each scale change resizes the view and then
 * scrolls it to the selection or the middle.
 */
#include "inspector/CCImageEditorView.h"

#include "foundation/CAEnvironment.h"
#include "inspector/CCImageEditorController.h"
#include "platform/picture/Image.h"
#include "views/PictureArrivals.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>

#include <algorithm>
#include <cmath>

namespace {

// Screen points, turned into picture units by the scale.
constexpr double kHandle = 6;
// The two line widths are used in widget coordinates and do not grow with the zoom.
constexpr double kSelectionLine = 1.5;
constexpr double kFrameLine = 1;
// A fitted selection is enlarged by this factor first, so it takes about 83 percent of the tighter
// direction.
constexpr double kFitMargin = 1.2;

// Both ends are excluded, and an interval whose low end is not below its high end contains
// nothing. A selection too small to have an inside therefore falls through to the resize test.
bool within(double value, double low, double high)
{
    return value > low && value < high;
}

} // namespace

CCImageEditorView::CCImageEditorView(QWidget* parent) : QWidget(parent)
{
    // Moves must arrive with no button held, or the cursor could not follow the handles.
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    // Qt no longer clears the background, so paintEvent has to fill the whole exposed area itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    sw::updateWhenPicturesArrive(this);
}

CCImageEditorView::~CCImageEditorView() = default;

// ---- picture and size

void CCImageEditorView::setPicture(std::shared_ptr<sw::Image> picture)
{
    m_picture = std::move(picture);
    // The cache is checked by size and arrival count alone, so a copy of the previous picture
    // could pass for the new one.
    m_scaledCache = QImage();
}

QSizeF CCImageEditorView::pictureSize() const
{
    // Without a picture the size is invalid, which isEmpty reports; startEditor relies on that
    // before dividing by it.
    return m_picture ? m_picture->size() : QSizeF();
}

// Walks up the parents because the direct parent is the area's viewport, not the area.
QScrollArea* CCImageEditorView::scrollArea() const
{
    for (QWidget* parent = parentWidget(); parent; parent = parent->parentWidget())
        if (auto* area = qobject_cast<QScrollArea*>(parent))
            return area;
    return nullptr;
}

QSizeF CCImageEditorView::contentSize() const
{
    const QScrollArea* area = scrollArea();
    if (!area)
        return QSizeF(size());
    // From the area's own size, both scroll bars shown: right before the window
    // first shows, the viewport has not been laid out yet.
    const int frame = 2 * area->frameWidth();
    const int extent = area->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, area);
    // An area 400 wide with a frame of 1 and bars of 16 gives 400 - 2 - 16 = 382. The bars are
    // subtracted even when hidden, so the result does not jump as they come and go.
    return QSizeF(std::max(0, area->width() - frame - extent), std::max(0, area->height() - frame - extent));
}

void CCImageEditorView::updateSize()
{
    const QSizeF content = contentSize();
    const QSizeF scaled = pictureSize() * m_scaleFactor;
    // Rounded up so that a last partial pixel of the picture still has room.
    resize(int(std::ceil(std::max(content.width(), scaled.width()))),
           int(std::ceil(std::max(content.height(), scaled.height()))));
    update();
}

QPointF CCImageEditorView::origin() const
{
    // A picture smaller than the view sits in its middle.
    const QSizeF scaled = pictureSize() * m_scaleFactor;
    // In each direction by itself: 200 scaled pixels in a view 400 wide start at 100, while a
    // picture that fills the view starts at 0.
    return QPointF(std::max(0.0, (width() - scaled.width()) / 2),
                   std::max(0.0, (height() - scaled.height()) / 2));
}

// ---- mapping

QPointF CCImageEditorView::toWidget(QPointF point) const
{
    const QPointF o = origin();
    // Flips y, as widget y grows downwards: with height 100, scale 2 and origin 0, y = 100 lands
    // at 0 and y = 0 at 200.
    return QPointF(o.x() + point.x() * m_scaleFactor,
                   o.y() + (pictureSize().height() - point.y()) * m_scaleFactor);
}

QRectF CCImageEditorView::toWidget(const QRectF& rect) const
{
    const QRectF r = rect.normalized();
    // With y up, bottom() is the larger y and so the upper edge on screen; it has to supply the
    // widget rectangle's top left.
    return QRectF(toWidget(QPointF(r.left(), r.bottom())), toWidget(QPointF(r.right(), r.top())));
}

// The inverse of toWidget. The point may lie outside the picture, and mouseDraggedTo clamps it.
// The clamp in setScaleFactor keeps the divisor above zero.
QPointF CCImageEditorView::toPicture(QPointF widgetPoint) const
{
    const QPointF o = origin();
    return QPointF((widgetPoint.x() - o.x()) / m_scaleFactor,
                   pictureSize().height() - (widgetPoint.y() - o.y()) / m_scaleFactor);
}

QRectF CCImageEditorView::visiblePictureRect() const
{
    const QRect visible = visibleRegion().boundingRect();
    // Nothing is visible before the window is shown; the whole widget stands in then.
    const QRect shown = visible.isEmpty() ? rect() : visible;
    // QRect's bottom and right name the last pixel, so one is added to reach the outer edge.
    const QPointF a = toPicture(shown.bottomLeft() + QPointF(0, 1));
    const QPointF b = toPicture(shown.topRight() + QPointF(1, 0));
    return QRectF(a, b).normalized();
}

QPointF CCImageEditorView::clamped(QPointF point) const
{
    const QSizeF s = pictureSize();
    return QPointF(std::clamp(point.x(), 0.0, s.width()), std::clamp(point.y(), 0.0, s.height()));
}

// ---- selection

void CCImageEditorView::setSelection(const QRectF& rect)
{
    const QRectF before = shownSelection();
    m_selectionRect = rect;
    setTouched(true);
    // setTouched measured its own earlier state after the new rectangle was stored. Only this call
    // knows the old one and repaints where it was.
    selectionChanged(before);
}

QRectF CCImageEditorView::shownSelection() const
{
    // A stored rectangle with neither width nor height counts as no selection, so a press alone
    // dims nothing.
    return m_bTouched && !m_selectionRect.isNull() ? getSelection() : QRectF();
}

QRectF CCImageEditorView::getSelection() const
{
    QRectF r = m_selectionRect.normalized();
    const QSizeF s = pictureSize();
    // Shifted, keeping its size, then clipped: a rectangle larger than the
    // picture never reaches outside it.
    if (r.x() < 0)
        r.moveLeft(0);
    // In a picture 100 wide, a rectangle at 80 with width 30 ends at 110 and moves to 70. One of
    // width 150 moves to -50, and the clipping below leaves 0 to 100.
    if (r.right() > s.width())
        r.moveLeft(s.width() - r.width());
    if (r.y() < 0)
        r.moveTop(0);
    if (r.bottom() > s.height())
        r.moveTop(s.height() - r.height());
    const QRectF picture(QPointF(0, 0), s);
    // Intersecting a rectangle without width or height would give a null one and lose its
    // position.
    if (r.isEmpty())
        return r;
    return r.intersected(picture);
}

// Clearing also forgets the zoom to return to, so the next selection starts with a fresh fit. The
// controller is told on every call, even when nothing changed.
void CCImageEditorView::setTouched(bool touched)
{
    const QRectF before = shownSelection();
    m_bTouched = touched;
    if (!touched) {
        m_bSelected = false;
        m_bFitSelectionScale = false;
        m_selectionRect = QRectF();
        m_origScaleFactor = m_scaleFactor;
    } else {
        m_bSelected = true;
    }
    if (m_editorController)
        m_editorController->selectionDidChange(this);
    selectionChanged(before);
}

QRect CCImageEditorView::selectionDamage(const QRectF& shown) const
{
    if (shown.isNull())
        return QRect();
    // The white line lies inside the rectangle; a pixel more for rounding.
    return toWidget(shown).toAlignedRect().adjusted(-2, -2, 2, 2);
}

void CCImageEditorView::selectionChanged(const QRectF& before)
{
    // Outside both rectangles the picture stays dimmed (or stays clear when
    // there was and is no selection): only their union changes.
    const QRectF after = shownSelection();
    // When a selection appears or goes, the dimming changes across the whole view.
    if (before.isNull() != after.isNull()) {
        update();
        return;
    }
    update(QRegion(selectionDamage(before)) | selectionDamage(after));
}

// ---- scale

void CCImageEditorView::setScaleFactor(double scale)
{
    m_scaleFactor = std::clamp(scale, kMinimumScale, kMaximumScale);
    // The scroll bars' ranges follow the view's size, so the resize has to come before the
    // scrolling.
    updateSize();
    adobtPositionToCenter();
}

void CCImageEditorView::adobtPositionToCenter()
{
    QScrollArea* area = scrollArea();
    if (!area)
        return;
    const QSize viewport = area->viewport()->size();
    QPointF centre(width() / 2.0, height() / 2.0);
    if (const QRectF shown = shownSelection(); !shown.isNull())
        centre = toWidget(shown).center();
    // Puts the centre in the middle of the viewport: a centre at 500 in a viewport 400 wide
    // scrolls to 300. The bar holds the value to its range, so a selection near the picture's edge
    // may stay off centre.
    area->horizontalScrollBar()->setValue(int(std::lround(centre.x() - viewport.width() / 2.0)));
    area->verticalScrollBar()->setValue(int(std::lround(centre.y() - viewport.height() / 2.0)));
    update();
}

void CCImageEditorView::fitToSelection()
{
    if (!m_bTouched)
        return;
    // A second call goes back to the remembered scale. Moving or resizing the selection clears the
    // flag, so the next call fits again instead.
    if (m_bFitSelectionScale) {
        m_bFitSelectionScale = false;
        setScaleFactor(m_origScaleFactor);
    } else {
        const QRectF s = getSelection();
        if (s.isEmpty())
            return;
        m_origScaleFactor = m_scaleFactor;
        m_bFitSelectionScale = true;
        const QSizeF c = contentSize();
        // Content of 600 by 400 and a selection of 100 by 50 give 600 / 120 = 5 and 400 / 60 =
        // 6.67, so the scale becomes 5.
        setScaleFactor(
            std::min(c.width() / (s.width() * kFitMargin), c.height() / (s.height() * kFitMargin)));
    }
    // The slider has to follow a zoom that did not come from it.
    if (m_editorController)
        m_editorController->scrollWheelDidChange(this);
}

void CCImageEditorView::scrollWheel(int delta)
{
    if (delta == 0)
        return;
    // Steps are added, not multiplied, so they are finer at or below full size. Only the sign of
    // delta counts, not its amount.
    const double step = m_scaleFactor <= 1 ? 0.025 : 0.2;
    setScaleFactor(m_scaleFactor + (delta > 0 ? step : -step));
    if (m_editorController)
        m_editorController->scrollWheelDidChange(this);
}

// ---- mouse

void CCImageEditorView::mouseDownAt(QPointF point)
{
    m_pickPoint = point;
    m_currSideResizing = 0;
    m_bMoved = false;
    // Keeps the handles the same size on screen: at scale 2 they reach 3 picture units.
    const double s = kHandle / m_scaleFactor;
    const QRectF sel = getSelection();
    const double X = sel.x(), Y = sel.y(), W = sel.width(), H = sel.height();
    const double x = point.x(), y = point.y();
    // Well inside the selection no edge bit is set, and the drag moves the whole rectangle.
    if (m_bTouched && within(x, X + s, X + W - 2 * s) && within(y, Y + s, Y + H - 2 * s)) {
        m_bMoved = true;
        m_moveRect = m_selectionRect;
    } else if (m_bTouched && within(x, X - s, X + W + s) && within(y, Y - s, Y + H + s)) {
        m_bMoved = true;
        m_moveRect = m_selectionRect;
        // The sides are named as seen on screen, so top is the edge at Y + H. The corner tests
        // cover only the area outside the rectangle; a press just inside a corner takes a single
        // edge, with left and right tried before top and bottom.
        bool left = false, right = false, top = false, bottom = false;
        if (within(x, X - s, X) && within(y, Y + H, Y + H + s))
            left = top = true;
        else if (within(x, X + W, X + W + s) && within(y, Y - s, Y))
            right = bottom = true;
        else if (within(x, X + W, X + W + s) && within(y, Y + H, Y + H + s))
            right = top = true;
        else if (within(x, X - s, X) && within(y, Y - s, Y))
            left = bottom = true;
        else if (x < X + s)
            left = true;
        else if (x > X + W - s)
            right = true;
        else if (within(y, Y + H - s, Y + H + s))
            top = true;
        else if (within(y, Y - s, Y + s))
            bottom = true;
        // The sides found belong to the normalised rectangle, but the drag changes the stored one.
        // With x = 80 and width = -30 the left side on screen is at 50, which is x + width, so
        // XWidthEdge must move.
        const bool hFlipped = isSelectionHFlipped(), vFlipped = isSelectionVFlipped();
        if (left)
            m_currSideResizing |= hFlipped ? XWidthEdge : XEdge;
        if (right)
            m_currSideResizing |= hFlipped ? XEdge : XWidthEdge;
        if (top)
            m_currSideResizing |= vFlipped ? YEdge : YHeightEdge;
        if (bottom)
            m_currSideResizing |= vFlipped ? YHeightEdge : YEdge;
    } else {
        // A press away from the selection drops it and leaves m_bMoved false, which makes the
        // following drag a new band.
        setTouched(false);
    }
    // Clamped only after the hit test, because the handles of a selection at the picture's border
    // reach outside it.
    m_pickPoint = clamped(m_pickPoint);
    // The anchor of the new band; dragging changes its size and leaves this corner in place.
    if (!m_bTouched)
        m_selectionRect = QRectF(m_pickPoint, QSizeF(0, 0));
    update();
}

void CCImageEditorView::mouseDraggedTo(QPointF to)
{
    const QPointF point = clamped(to);
    const QPointF d = point - m_pickPoint;
    const QRectF before = shownSelection();
    if (m_bMoved) {
        // Each step starts from the rectangle as it was at the press and adds the full distance,
        // so rounding does not build up.
        QRectF r = m_moveRect;
        if (m_currSideResizing == 0) {
            // This may leave the picture; getSelection shifts the shown rectangle back, and
            // mouseUpAt stores that result.
            r.moveTopLeft(m_moveRect.topLeft() + d);
        } else {
            if (m_currSideResizing & XEdge) {
                // With x = 10, width = 40 and a drag of 5, the result is x = 15 and width = 35, so
                // the opposite edge stays at 50. Dragging past that edge makes the width negative.
                r.setX(m_moveRect.x() + d.x());
                r.setWidth(m_moveRect.width() - d.x());
            }
            if (m_currSideResizing & XWidthEdge)
                r.setWidth(m_moveRect.width() + d.x());
            if (m_currSideResizing & YHeightEdge)
                r.setHeight(m_moveRect.height() + d.y());
            if (m_currSideResizing & YEdge) {
                r.setY(m_moveRect.y() + d.y());
                r.setHeight(m_moveRect.height() - d.y());
            }
        }
        m_selectionRect = r;
        m_bFitSelectionScale = false;
    } else {
        // Negative when dragged left or down: from (50, 50) to (20, 30) the size is -30 by -20.
        m_selectionRect.setSize(QSizeF(point.x() - m_selectionRect.x(), point.y() - m_selectionRect.y()));
    }
    // Set directly rather than through setTouched, so the controller hears of the selection at the
    // release and not at each step.
    m_bTouched = m_bSelected = true;
    selectionChanged(before);
}

void CCImageEditorView::mouseUpAt()
{
    if (m_bMoved) {
        const QRectF before = shownSelection();
        // Brings a moved or resized rectangle back into the picture and removes any flip, so the
        // next press starts from what was shown.
        m_selectionRect = getSelection();
        selectionChanged(before);
    }
    m_bMoved = false;
    // A band or resize that ends without width or height chooses nothing: a
    // crop of that size would leave no picture.
    const QRectF chosen = m_selectionRect.normalized();
    // A click on an existing selection keeps it, since m_bSelected is still set; a click outside
    // cleared it at the press.
    setTouched(m_bSelected && chosen.width() > 0 && chosen.height() > 0);
}

void CCImageEditorView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::RightButton) {
        fitToSelection();
        return;
    }
    if (event->button() == Qt::LeftButton)
        mouseDownAt(toPicture(event->position()));
}

void CCImageEditorView::mouseMoveEvent(QMouseEvent* event)
{
    // During a drag the cursor stays as it was, even when the pointer leaves the handle.
    if (event->buttons() & Qt::LeftButton)
        mouseDraggedTo(toPicture(event->position()));
    else
        setCursor(CAEnvironment::cursorFromType(cursorTypeAt(toPicture(event->position()))));
}

void CCImageEditorView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        mouseUpAt();
}

void CCImageEditorView::wheelEvent(QWheelEvent* event)
{
    scrollWheel(event->angleDelta().y());
    // Accepting the event keeps the scroll area from scrolling as well as the view zooming.
    event->accept();
}

int CCImageEditorView::cursorTypeAt(QPointF p) const
{
    // These values are passed to CAEnvironment::cursorFromType and have to agree with its
    // numbering.
    enum {
        HorizontalResize = 0,
        VerticalResize = 1,
        FirstDiagonal = 2,
        SecondDiagonal = 3,
        Box = 4,
        OpenHand = 8
    };
    if (!m_bTouched)
        return Box;
    const double s = kHandle / m_scaleFactor;
    // Cut to the visible part, so when the selection runs out of view the resize cursors appear
    // along the visible border.
    const QRectF I = getSelection().intersected(visiblePictureRect());
    if (I.isEmpty())
        return Box;
    // A square reaching one handle length to each side of a corner.
    auto square = [s](double x, double y) { return QRectF(x - s, y - s, 2 * s, 2 * s); };
    // Rectangles added later take precedence: corners, then edges, then the inside.
    if (square(I.left(), I.bottom()).contains(p) || square(I.right(), I.top()).contains(p))
        return FirstDiagonal;
    if (square(I.right(), I.bottom()).contains(p) || square(I.left(), I.top()).contains(p))
        return SecondDiagonal;
    if (QRectF(I.left(), I.top() - s, I.width(), 2 * s).contains(p) ||
        QRectF(I.left(), I.bottom() - s, I.width(), 2 * s).contains(p))
        return VerticalResize;
    if (QRectF(I.left() - s, I.top(), 2 * s, I.height()).contains(p) ||
        QRectF(I.right() - s, I.top(), 2 * s, I.height()).contains(p))
        return HorizontalResize;
    if (I.adjusted(s, s, -s, -s).contains(p))
        return OpenHand;
    return Box;
}

// ---- drawing

const QImage* CCImageEditorView::reducedPicture()
{
    // Bitmaps are halved while that still leaves at least the pixels shown, so
    // a repaint scales down at most twofold and the copy stays within a
    // quarter of the picture; vector pictures below scale 1 are rendered at the
    // size shown.
    QSize pixels;
    if (m_picture->isBitmap()) {
        const QSize full = m_picture->pixelSize();
        if (full.isEmpty())
            return nullptr;
        // Screen pixels per picture pixel. For 4000 pixels shown 400 wide this is 0.1; the halving
        // stops at 0.125, which gives a copy 500 wide.
        const double shown = pictureSize().width() * m_scaleFactor / full.width();
        double share = 1;
        while (share / 2 >= shown)
            share /= 2;
        if (share == 1)
            return nullptr;
        pixels = (QSizeF(full) * share).toSize();
    } else if (m_scaleFactor < 1) {
        pixels = (pictureSize() * m_scaleFactor).toSize();
    } else {
        return nullptr;
    }
    // A very narrow picture could round to zero pixels in one direction.
    pixels = pixels.expandedTo(QSize(1, 1));
    // Made again once a better drawing of a picture from outside has come.
    if (m_scaledCache.size() != pixels || m_scaledArrivals != m_picture->arrivals()) {
        // Noted before rasterizing, so if the count changes meanwhile it no longer matches and the
        // next repaint makes the copy again.
        m_scaledArrivals = m_picture->arrivals();
        m_scaledCache = m_picture->rasterized(pixels);
    }
    // If no copy could be made, the caller draws the picture itself.
    return m_scaledCache.isNull() ? nullptr : &m_scaledCache;
}

void CCImageEditorView::drawPicture(QPainter& painter, const QRect& exposed)
{
    const QRectF whole = toWidget(QRectF(QPointF(0, 0), pictureSize()));
    const QRectF target = whole.intersected(QRectF(exposed));
    if (!m_picture || target.isEmpty())
        return;
    if (const QImage* reduced = reducedPicture()) {
        // One factor for each axis, as rounding the copy to whole pixels can change its
        // proportions slightly.
        const double kx = reduced->width() / whole.width(), ky = reduced->height() / whole.height();
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(target, *reduced,
                          QRectF((target.x() - whole.x()) * kx, (target.y() - whole.y()) * ky,
                                 target.width() * kx, target.height() * ky));
        return;
    }
    // Only the exposed part, in the picture's own top-down points.
    const QRectF source((target.x() - whole.x()) / m_scaleFactor, (target.y() - whole.y()) / m_scaleFactor,
                        target.width() / m_scaleFactor, target.height() / m_scaleFactor);
    m_picture->draw(painter, target, source);
}

void CCImageEditorView::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    const QRect exposed = event->rect();
    painter.fillRect(exposed, palette().window());
    drawPicture(painter, exposed);
    if (const QRectF shown = shownSelection(); !shown.isNull()) {
        const QRectF sel = toWidget(shown);
        QPainterPath dim;
        // With the odd-even rule the area covered by both rectangles is left out, so the selection
        // stays clear and the rest is dimmed.
        dim.setFillRule(Qt::OddEvenFill);
        dim.addRect(QRectF(exposed));
        dim.addRect(sel.intersected(QRectF(exposed).adjusted(-1, -1, 1, 1)));
        painter.fillPath(dim, QColor::fromRgbF(0.3f, 0.3f, 0.3f, 0.5f));
        const double w = kSelectionLine;
        painter.setPen(QPen(QColor::fromRgbF(1, 1, 1, 0.9f), w));
        painter.setBrush(Qt::NoBrush);
        // Moved in by half the pen width, so the line stays within the rectangle; selectionDamage
        // counts on that.
        painter.drawRect(sel.adjusted(w / 2, w / 2, -w / 2, -w / 2));
    }
    const double w = kFrameLine;
    painter.setPen(QPen(Qt::black, w));
    painter.setBrush(Qt::NoBrush);
    // Moved out by half the pen width, so the frame covers none of the picture.
    painter.drawRect(toWidget(QRectF(QPointF(0, 0), pictureSize())).adjusted(-w / 2, -w / 2, w / 2, w / 2));
}
