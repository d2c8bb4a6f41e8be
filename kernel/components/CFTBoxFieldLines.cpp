// Picking, handles, snapping and the rubber band of the basic shape, where the
// line kinds answer by their two end points instead of the rectangle.
#include "kernel/components/CFTBoxField.h"

#include "base/GeometryUtils.h"
#include "foundation/CDDDrawer.h"
#include "kernel/components/CFTViewContext.h"
#include "kernel/components/ComponentHandles.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// Answers picking, dragging, snapping and rubber-band queries for the basic shape, using two end
// points for the line kinds and mostly the base class for the rest. lineEnds gives the unturned
// ends, which suit points turned back by the angle, and turnedLineEnds gives their places on the
// page. In a handle number, bit 8 marks the right side and bit 2 the bottom, with 9, 11, 6 and 14
// as the edge middles. StartOperation must record the handle's position before
// ModifyVectorForConstrain adds movements to it.
constexpr int kShiftKey = 0x20000;

int writeSorted(float* values, double a, double b)
{
    // The return value is the number of entries written, so a null array reports none. Otherwise
    // the smaller value comes first, and the array needs room for two.
    if (!values)
        return 0;
    values[0] = float(std::min(a, b));
    values[1] = float(std::max(a, b));
    return 2;
}

using componenthandles::strictlyInside;

} // namespace

// ---- end points of the line kinds

CFTBoxField::LineEnds CFTBoxField::lineEnds() const
{
    const double x = mdOriginX, y = mdOriginY, w = mdSizeX, h = mdSizeY;
    // Kinds 36 and 37 run through the middle of the rectangle: with origin (10, 20) and size 100
    // by 40, kind 36 goes from (10, 40) to (110, 40).
    switch (m_type) {
    case 36:
        return {{x, y + h / 2}, {x + w, y + h / 2}, 6, 14};
    case 37:
        return {{x + w / 2, y}, {x + w / 2, y + h}, 9, 11};
    default:
        break;
    }
    const bool flipsEqual = m_bFlipX == m_bFlipY;
    // Two flips cancel out and one swaps the diagonal. Kind 38 with equal flips, or 39 with just
    // one, runs from top left to bottom right; the other cases run from top right to bottom left.
    // The handle numbers follow the corners actually used.
    if ((m_type == 38) == flipsEqual)
        return {{x, y}, {x + w, y + h}, 5, 15};
    return {{x + w, y}, {x, y + h}, 13, 7};
}

CFTBoxField::LineEnds CFTBoxField::turnedLineEnds() const
{
    LineEnds ends = lineEnds();
    for (QPointF* p : {&ends.first, &ends.second}) {
        double px = p->x(), py = p->y();
        rotatePoint(&px, &py, mdAngle, centerX(), centerY());
        *p = QPointF(px, py);
    }
    return ends;
}

void CFTBoxField::GetDotCoord(int dot, double* x, double* y)
{
    // The ends of the diagonal kinds are ordinary corners, so the base class can place them.
    if (m_type != 36 && m_type != 37) {
        CFTComponent::GetDotCoord(dot, x, y);
        return;
    }
    double px = (dot & 8) ? mdOriginX + mdSizeX : mdOriginX;
    double py = (dot & 2) ? mdOriginY + mdSizeY : mdOriginY;
    // The edge middles also carry the side bits, so the first guess must be corrected: 9 has bit 8
    // set and would otherwise land on the right side instead of the centre.
    if (dot == 9 || dot == 11)
        px = centerX();
    if (dot == 6 || dot == 14)
        py = centerY();
    rotatePoint(&px, &py, mdAngle, centerX(), centerY());
    if (x)
        *x = px;
    if (y)
        *y = py;
}

// ---- snapping

int CFTBoxField::getXSnapArrayFrom(float* values) const
{
    if (!isLine())
        return CFTComponent::getXSnapArrayFrom(values);
    const LineEnds ends = turnedLineEnds();
    return writeSorted(values, ends.first.x(), ends.second.x());
}

int CFTBoxField::getYSnapArrayFrom(float* values) const
{
    if (!isLine())
        return CFTComponent::getYSnapArrayFrom(values);
    const LineEnds ends = turnedLineEnds();
    return writeSorted(values, ends.first.y(), ends.second.y());
}

float CFTBoxField::getMinSnapYFrom() const
{
    // Kinds 38 and 39 use the base class here, unlike in the snap arrays. For an unturned kind 36
    // at y 20 with height 40, minimum and maximum are both 40, the height of the stroke, not 20
    // and 60.
    if (m_type != 36 && m_type != 37)
        return CFTComponent::getMinSnapYFrom();
    const LineEnds ends = turnedLineEnds();
    return float(std::min(ends.first.y(), ends.second.y()));
}

float CFTBoxField::getMaxSnapYFrom() const
{
    if (m_type != 36 && m_type != 37)
        return CFTComponent::getMaxSnapYFrom();
    const LineEnds ends = turnedLineEnds();
    return float(std::max(ends.first.y(), ends.second.y()));
}

float CFTBoxField::getMinSnapXFrom() const
{
    if (m_type != 36 && m_type != 37)
        return CFTComponent::getMinSnapXFrom();
    const LineEnds ends = turnedLineEnds();
    return float(std::min(ends.first.x(), ends.second.x()));
}

float CFTBoxField::getMaxSnapXFrom() const
{
    if (m_type != 36 && m_type != 37)
        return CFTComponent::getMaxSnapXFrom();
    const LineEnds ends = turnedLineEnds();
    return float(std::max(ends.first.x(), ends.second.x()));
}

// ---- picking

CFTComponent* CFTBoxField::pick(double x, double y, bool selected, double t, actionType* action)
{
    // Turning the point back, instead of turning the shape, lets the tests below use the unturned
    // rectangle.
    rotatePoint(&x, &y, -mdAngle, centerX(), centerY());
    bool scratchSelected = selected;
    if (isLine()) {
        const LineEnds ends = lineEnds();
        // A thin line can still be hit within the tolerance: with t 3, a pen of 1 gives a reach of
        // 3 and a pen of 10 gives 5.
        const double d = std::max(mOutlinePen.mWidth / 2, t);
        return IsPointInRect(x, y, ends.first.x(), ends.first.y(), ends.second.x(), ends.second.y(), d)
                   ? this
                   : nullptr;
    }
    actionType edge = kActionBody;
    // An empty rectangle is only its edges.
    if (action && m_type == 1 && !m_bIsFilled) {
        if (!CFTComponent::PickMe(x, y, scratchSelected, t, edge, 0))
            return nullptr;
        *action = kActionBody;
        return this;
    }
    // GetPath wants a drawer; this class's version ignores it, but an override may not.
    CDDDrawer scratch(false);
    bool inside = CDDDrawer::IsPointInPath(GetPath(&scratch), x, y, mdOriginX, mdOriginY, mdSizeX, mdSizeY,
                                           m_bFlipX, m_bFlipY);
    // A thin crescent is hard to hit: its whole rectangle counts.
    if (!inside && m_type == 29 && mdCurveRadius > 0.7)
        inside =
            strictlyInside(QPointF(x, y), mdOriginX, mdOriginY, mdOriginX + mdSizeX, mdOriginY + mdSizeY);
    if (inside) {
        if (action)
            *action = kActionBody;
        return this;
    }
    // Near misses count only while the shape is selected, and they report the outline instead of
    // the body.
    if (selected && CFTComponent::PickMe(x, y, scratchSelected, t, edge, 0)) {
        if (action)
            *action = kActionOutline;
        return this;
    }
    return nullptr;
}

CFTComponent* CFTBoxField::PickMe(double x, double y, bool& selected, double t, actionType& action, int)
{
    return pick(x, y, selected, t, &action);
}

CFTComponent* CFTBoxField::TestMe(double x, double y, bool& selected, double t)
{
    // Without an action, pick skips its edges-only rule, so a point inside an unfilled rectangle
    // counts as a hit here.
    return pick(x, y, selected, t, nullptr);
}

int CFTBoxField::PickMyDot(double x, double y, double t)
{
    rotatePoint(&x, &y, -mdAngle, centerX(), centerY());
    if (!isLine())
        return CFTComponent::PickMyDot(x, y, t);
    const LineEnds ends = lineEnds();
    // The target is a square around the end, and a point exactly t away misses.
    const auto near = [&](const QPointF& p) { return std::fabs(x - p.x()) < t && std::fabs(y - p.y()) < t; };
    int dot = 0;
    if (near(ends.first))
        dot = ends.firstDot;
    // When the line is so short that both ends are near, the second one wins.
    if (near(ends.second))
        dot = ends.secondDot;
    if (m_type == 37 && std::fabs(x - centerX()) >= t)
        dot = 0;
    return dot;
}

int CFTBoxField::getCursorRectsByType(cursorType type, SRect* rects, bool selected, double h)
{
    if (!selected)
        return 0;
    if (!isLine())
        return CFTComponent::getCursorRectsByType(type, rects, selected, h);
    const LineEnds ends = turnedLineEnds();
    const int own = m_type == 36         ? kCursorLeftRight
                    : m_type == 37       ? kCursorTopBottom
                    : ends.firstDot == 5 ? kCursorDiagonal
                                         : kCursorAntiDiagonal;
    // own describes the unturned line, so the requested type is adjusted for the angle before they
    // are compared.
    if (componenthandles::turnedCursorType(type, mdAngle) != own || !rects)
        return 0;
    int i = 0;
    // Each square is centred on its end: an end at (50, 20) with h 4 gives a corner at (46, 16)
    // and a side of 8.
    for (const QPointF& p : {ends.first, ends.second})
        rects[i++] = SRect{p.x() - h, p.y() - h, 2 * h, 2 * h};
    return 2;
}

// ---- interactive operations

void CFTBoxField::StartOperation(operMode mode, const CFTViewContext* view, int modifiers, int dot)
{
    CFTComponent::StartOperation(mode, view, modifiers, dot);
    if (mode == 4 || mode == 6 || mode == 10)
        GetDotCoord(dot, &mdDotX, &mdDotY);
}

void CFTBoxField::MoveDot(int& dot, double dx, double dy, const CFTViewContext*)
{
    moveDotMirroring(dot, dx, dy, m_bFlipX, m_bFlipY);
}

void CFTBoxField::ModifyVectorForConstrain(int dot, double* dx, double* dy, int modifiers)
{
    if (!dx || !dy)
        return;
    // The raw movement is added before any constraint, so the tracked point follows the pointer
    // and each snap is judged on the whole drag, not on the last small step.
    mdDotX += *dx;
    mdDotY += *dy;
    if (modifiers & kShiftKey) {
        snapConstrained(dot, dx, dy);
        return;
    }
    // Without Shift, kinds 36 to 38 move freely, 39 still snaps, and the other shapes go to
    // keepCornerProportions.
    if (mLastOperDot == 0 || m_type == 36 || m_type == 37 || m_type == 38)
        return;
    if (m_type == 39)
        snapConstrained(dot, dx, dy);
    else
        keepCornerProportions(dot, dx, dy);
}

// Flat, upright or square, decided by the box the tracked handle would make.
void CFTBoxField::snapConstrained(int dot, double* dx, double* dy)
{
    double hx, hy;
    GetDotCoord(dot, &hx, &hy);
    double bx = mdOriginX, by = mdOriginY, w0 = mdSizeX, h0 = mdSizeY;
    int handle = dot;
    if (mdAngle != 0) {
        double ox, oy;
        // XOR with 10 flips both side bits and so names the opposite corner: 5 becomes 15 and 7
        // becomes 13.
        GetDotCoord(dot ^ 10, &ox, &oy);
        bx = std::min(hx, ox);
        by = std::min(hy, oy);
        w0 = std::fabs(hx - ox);
        h0 = std::fabs(hy - oy);
        // The handle is renumbered by where it now lies on the page: corner 5 of a shape turned by
        // 180 degrees is at the bottom right and is treated as 15.
        handle = (handle & ~10) | (hx > ox ? 8 : 0) | (hy > oy ? 2 : 0);
    }
    const double tx = mdDotX - hx, ty = mdDotY - hy;
    int moved = handle;
    double w = w0, h = h0;
    // Works on local copies to find the size the drag would give; the component itself is not
    // resized.
    CFTComponent::ChangeBoundWithDot(moved, tx, ty, bx, by, w, h);
    const bool right = handle & 8, bottom = handle & 2;
    // The zero test must come before the division. Dragging the bottom right of a 100 by 40 box by
    // (20, 10) would make it 120 by 50, a ratio of 2.4, so dy becomes -40 and the height collapses
    // to nothing.
    if (h == 0 || w / h > 2) {
        *dx = tx;
        *dy = bottom ? -h0 : h0;
    } else if (w / h < 0.5) {
        *dx = right ? -w0 : w0;
        *dy = ty;
    } else {
        // The longer side sets the square: the same box dragged by (20, 40) would be 120 by 80, so
        // s is 120 and the vector becomes (20, 80).
        const double s = w / h > 1 ? w : h;
        *dx = right ? s - w0 : w0 - s;
        *dy = bottom ? s - h0 : h0 - s;
    }
}

// ---- drawing of the selection and the rubber band

void CFTBoxField::DrawSelection(CDDDrawer* drawer, const CFTViewContext* view)
{
    if (!drawer || !view)
        return;
    if (!isLine()) {
        CFTComponent::DrawSelection(drawer, view);
        return;
    }
    const double s = componenthandles::dotSide(view);
    const LineEnds ends = turnedLineEnds();
    for (const QPointF& p : {ends.first, ends.second})
        drawer->DrawDot(p.x() - s / 2, p.y() - s / 2, s, s);
}

bool CFTBoxField::isIntersectRect(double x1, double y1, double x2, double y2)
{
    // The two names differ only in the case of their first letter: this virtual one serves all
    // kinds, while the other assumes a line.
    return isLine() ? IsIntersectRect(x1, y1, x2, y2) : CFTComponent::isIntersectRect(x1, y1, x2, y2);
}

bool CFTBoxField::IsIntersectRect(double x1, double y1, double x2, double y2) const
{
    const double L = std::min(x1, x2), R = std::max(x1, x2), T = std::min(y1, y2), B = std::max(y1, y2);
    const LineEnds ends = lineEnds();
    const double half = mOutlinePen.mWidth / 2;
    // Half the pen on each side, across the segment; a line of no length has
    // no direction: its band is vertical.
    const QPointF along = ends.second - ends.first;
    const double length = std::hypot(along.x(), along.y());
    const QPointF across =
        length > 0 ? QPointF(-along.y() / length * half, along.x() / length * half) : QPointF(0, half);
    std::array<QPointF, 4> band = {ends.first + across, ends.second + across, ends.second - across,
                                   ends.first - across};
    double bl = 0, br = 0, bt = 0, bb = 0;
    for (int i = 0; i < 4; ++i) {
        double px = band[i].x(), py = band[i].y();
        rotatePoint(&px, &py, mdAngle, centerX(), centerY());
        band[i] = QPointF(px, py);
        // The first corner seeds the bounds, since starting from the zeros would stretch them to
        // the page origin.
        bl = i ? std::min(bl, px) : px;
        br = i ? std::max(br, px) : px;
        bt = i ? std::min(bt, py) : py;
        bb = i ? std::max(bb, py) : py;
    }
    // A cheap rejection by bounding boxes; boxes that merely touch go on to the exact tests.
    if (br < L || bl > R || bb < T || bt > B)
        return false;
    // Finds a band lying wholly inside the rectangle, where no edges cross.
    for (const QPointF& p : band) {
        if (strictlyInside(p, L, T, R, B))
            return true;
    }
    const std::array<QPointF, 4> query = {QPointF(L, T), QPointF(R, T), QPointF(R, B), QPointF(L, B)};
    // Tests each rectangle edge against each band edge, which catches a line passing right through
    // with both ends outside.
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            const QPointF &a = query[i], &b = query[(i + 1) % 4], &c = band[j], &d = band[(j + 1) % 4];
            if (IsLinesIntersected(a.x(), a.y(), b.x(), b.y(), c.x(), c.y(), d.x(), d.y()))
                return true;
        }
    }
    return false;
}
