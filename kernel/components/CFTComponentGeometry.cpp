// Picking, handles, bounds, snapping edges and the interactive operations of
// the component base class.
#include "kernel/components/CFTComponent.h"

#include "base/GeometryUtils.h"
#include "foundation/CDDDrawer.h"
#include "kernel/components/CFTViewContext.h"
#include "kernel/components/ComponentHandles.h"

#include <QPointF>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace {

constexpr double kPi = std::numbers::pi;

// Operations that start an editing copy of the geometry.
bool startsEditing(operMode mode)
{
    return mode == 2 || mode == 3 || mode == 4 || mode == 6 || mode == 10;
}

// Dot numbers add a column (4 left, 8 middle, 12 right) to a row (1 top, 2 middle, 3 bottom), as
// PickDot builds them. The corners are therefore 5 left top, 7 left bottom, 13 right top and 15
// right bottom.
bool isCornerDot(int dot)
{
    return dot == 5 || dot == 7 || dot == 13 || dot == 15;
}

// Works on copies, so the caller's coordinates stay as they were. Angles are in radians.
QPointF turned(double x, double y, double angle, double cx, double cy)
{
    rotatePoint(&x, &y, angle, cx, cy);
    return {x, y};
}

// The angle of P about C as arccos of the x share, negative below the centre:
// atan2 gives it without dividing by |P − C|.
double sweepAngle(double px, double py, double cx, double cy)
{
    const double a = std::atan2(py - cy, px - cx);
    // With y running down, a point straight below the centre gives -π/2 and one straight above
    // gives π/2. Level with the centre on its left, fabs makes the answer π whichever sign of zero
    // atan2 was given.
    return py - cy > 0 ? -a : std::fabs(a);
}

// Strictly on opposite sides of each other's line.
double side(QPointF a, QPointF b, QPointF p)
{
    // Cross product: its sign tells on which side of the line a-b the point lies, and 0 means on
    // the line.
    return (b.x() - a.x()) * (p.y() - a.y()) - (b.y() - a.y()) * (p.x() - a.x());
}

// An end lying on the other line makes a product 0, so segments that merely touch or run along
// each other do not count as crossing.
bool segmentsCross(QPointF a, QPointF b, QPointF c, QPointF d)
{
    return side(a, b, c) * side(a, b, d) < 0 && side(c, d, a) * side(c, d, b) < 0;
}

// Returns how many values were written, so a caller can use the result as a count even when it
// passed no array.
int writeSnapPair(float* values, double low, double high)
{
    if (!values)
        return 0;
    values[0] = float(low);
    values[1] = float(high);
    return 2;
}

using componenthandles::strictlyInside;

} // namespace

// ---- snapping

int CFTComponent::getXSnapArrayFrom(float* values) const
{
    double left, top, right, bottom;
    // Snapping uses the upright box around the turned frame, so the edges are those of the
    // component as it appears.
    GetDrawRect(&left, &top, &right, &bottom, false, false);
    return writeSnapPair(values, left, right);
}

int CFTComponent::getXSnapArrayTo(float* values) const
{
    // The qualified call stays with this class's edges even where a subclass overrides the From
    // variant.
    return CFTComponent::getXSnapArrayFrom(values);
}

int CFTComponent::getYSnapArrayFrom(float* values) const
{
    double left, top, right, bottom;
    GetDrawRect(&left, &top, &right, &bottom, false, false);
    return writeSnapPair(values, top, bottom);
}

// ---- picking

CFTComponent* CFTComponent::PickMe(double x, double y, bool&, double t, actionType& action, int)
{
    const double left = mdOriginX, top = mdOriginY, right = mdOriginX + mdSizeX, bottom = mdOriginY + mdSizeY;
    // The edge test alone would accept points far out along an edge's line; this limits them to
    // the frame grown by t. For a frame 0..100 by 0..50 with t 3, (2, 20) is a hit, (2, 500) fails
    // here and (50, 25) fails onEdge, so the interior is not picked.
    const bool nearBox = x > left - t && y > top - t && x < right + t && y < bottom + t;
    const bool onEdge = std::fabs(x - left) < t || std::fabs(y - top) < t || std::fabs(x - right) < t ||
                        std::fabs(y - bottom) < t;
    if (!nearBox || !onEdge)
        return nullptr;
    action = kActionOutline;
    return this;
}

CFTComponent* CFTComponent::TestMe(double x, double y, bool& selected, double t)
{
    // PickMe needs somewhere to write its action; the scratch value is dropped so that a test
    // reports only the component.
    actionType scratch = kActionBody;
    return PickMe(x, y, selected, t, scratch, 0);
}

CFTComponent* CFTComponent::PickMyRect(double x1, double y1, double, double, bool& selected, double t,
                                       actionType& action, int modifiers)
{
    return CFTComponent::PickMe(x1, y1, selected, t, action, modifiers);
}

int CFTComponent::PickMyDot(double x, double y, double t)
{
    return PickDot(x, y, t, mdOriginX, mdOriginY, mdSizeX, mdSizeY);
}

int CFTComponent::PickDot(double x, double y, double t, double originX, double originY, double width,
                          double height)
{
    // Near a handle of a frame at 0, 0 sized 100 by 50 with t 3, the point (99, 1) gives column 12
    // and row 1, so dot 13. Left is tried before right and top before bottom, which settles the
    // answer when a small frame puts both within t.
    int column = 0;
    if (std::fabs(x - originX) < t)
        column = 4;
    else if (std::fabs(x - (originX + width)) < t)
        column = 12;
    else if (std::fabs(x - (originX + width / 2)) < t)
        column = 8;
    int row = 0;
    if (std::fabs(y - originY) < t)
        row = 1;
    else if (std::fabs(y - (originY + height)) < t)
        row = 3;
    else if (column != 8 && std::fabs(y - (originY + height / 2)) < t)
        row = 2;
    // Both parts must match. The middle column never takes the middle row, so the centre of the
    // frame yields 0, the value for no handle.
    return column > 0 && row > 0 ? column + row : 0;
}

// ---- handle rectangles

int CFTComponent::getCursorRectsByType(cursorType type, SRect* rects, bool, double h, double x, double y,
                                       double width, double height)
{
    // Each cursor type owns two handles facing each other across the frame; rects must have room
    // for both.
    std::array<QPointF, 2> centres;
    switch (type) {
    case kCursorLeftRight:
        centres = {QPointF(x, y + height / 2), QPointF(x + width, y + height / 2)};
        break;
    case kCursorTopBottom:
        centres = {QPointF(x + width / 2, y), QPointF(x + width / 2, y + height)};
        break;
    case kCursorDiagonal:
        centres = {QPointF(x, y), QPointF(x + width, y + height)};
        break;
    case kCursorAntiDiagonal:
        centres = {QPointF(x + width, y), QPointF(x, y + height)};
        break;
    default:
        return 0;
    }
    if (!rects)
        return 0;
    // h is half a side: the rectangles are squares of 2h centred on the handles.
    for (int i = 0; i < 2; ++i)
        rects[i] = SRect{centres[i].x() - h, centres[i].y() - h, 2 * h, 2 * h};
    return 2;
}

int CFTComponent::getCursorRectsByType(cursorType type, SRect* rects, bool selected, double h)
{
    if (!selected)
        return 0;
    // The type is mapped by the angle before the handles are chosen; the chosen handles are then
    // placed on the unturned frame and turned with it below.
    type = cursorType(componenthandles::turnedCursorType(type, mdAngle));
    const int count = getCursorRectsByType(type, rects, selected, h, mdOriginX, mdOriginY, mdSizeX, mdSizeY);
    if (mdAngle != 0) {
        for (int i = 0; i < count; ++i) {
            // Only the centre is turned. The rectangle keeps its size and stays upright, since an
            // SRect cannot hold a slant.
            const QPointF centre = turned(rects[i].x + rects[i].width / 2, rects[i].y + rects[i].height / 2,
                                          mdAngle, centerX(), centerY());
            rects[i].x = centre.x() - rects[i].width / 2;
            rects[i].y = centre.y() - rects[i].height / 2;
        }
    }
    return count;
}

void CFTComponent::DrawSelection(CDDDrawer* drawer, const CFTViewContext* view)
{
    if (!drawer)
        return;
    const double s = componenthandles::dotSide(view);
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            // The middle of the grid is no handle, in step with PickDot, which returns 0 there.
            if (i == 1 && j == 1)
                continue;
            QPointF p(mdOriginX + i * mdSizeX / 2, mdOriginY + j * mdSizeY / 2);
            if (mdAngle != 0)
                p = turned(p.x(), p.y(), mdAngle, centerX(), centerY());
            drawer->DrawDot(p.x() - s / 2, p.y() - s / 2, s, s);
        }
    }
}

// ---- bounds

void CFTComponent::GetDrawRect(double* left, double* top, double* right, double* bottom, bool,
                               bool unturned) const
{
    double l = mdOriginX, t = mdOriginY, r = mdOriginX + mdSizeX, b = mdOriginY + mdSizeY;
    // With unturned set, the caller gets the plain frame even for a turned component.
    if (mdAngle != 0 && !unturned) {
        const std::array<QPointF, 4> corners = {
            turned(l, t, mdAngle, centerX(), centerY()), turned(r, t, mdAngle, centerX(), centerY()),
            turned(r, b, mdAngle, centerX(), centerY()), turned(l, b, mdAngle, centerX(), centerY())};
        // The corners above are already computed from l, t, r and b, so these can now be reused
        // for the box. A frame 0..100 by 0..50 turned a quarter about (50, 25) comes out as 25..75
        // by -25..75.
        l = r = corners[0].x();
        t = b = corners[0].y();
        for (const QPointF& p : corners) {
            l = std::min(l, p.x());
            r = std::max(r, p.x());
            t = std::min(t, p.y());
            b = std::max(b, p.y());
        }
    }
    putEdges(left, top, right, bottom, l, t, r, b);
}

void CFTComponent::GetSelectedDrawRect(double* left, double* top, double* right, double* bottom) const
{
    GetDrawRect(left, top, right, bottom, false, false);
}

void CFTComponent::GetLastDrawRect(double* left, double* top, double* right, double* bottom) const
{
    // This is the frame saved by the latest StartOperation that starts editing, without its angle.
    putEdges(left, top, right, bottom, mdLastOriginX, mdLastOriginY, mdLastOriginX + mdLastSizeX,
             mdLastOriginY + mdLastSizeY);
}

void CFTComponent::putEdges(double* left, double* top, double* right, double* bottom, double l, double t,
                            double r, double b)
{
    // Each edge is optional: a caller passes null for those it does not want.
    if (left)
        *left = l;
    if (top)
        *top = t;
    if (right)
        *right = r;
    if (bottom)
        *bottom = b;
}

QRectF CFTComponent::GetNSDrawRect(bool grow, double margin) const
{
    double left, top, right, bottom;
    GetDrawRect(&left, &top, &right, &bottom, false, false);
    // The edges are narrowed to float first, so the rectangle can differ slightly from what
    // GetDrawRect reports.
    QRectF rect(float(left), float(top), float(right - left), float(bottom - top));
    // margin is the total growth per axis, half of it on each side: 4 adds 2 left and 2 right.
    if (grow)
        rect.adjust(-margin / 2, -margin / 2, margin / 2, margin / 2);
    return rect;
}

QRectF CFTComponent::GetPaintedRect() const
{
    // Marks drawn with the component (frames, highlight, drop box) stay within a few points.
    constexpr double kMarks = 4;
    const double outline = std::max(0.0, double(GetStrokeWidth())) / 2 + kMarks;
    // Doubled because GetNSDrawRect halves its margin. A stroke of 6 gives 3 + 4 = 7, passed as
    // 14, so 7 is added on each side.
    const QRectF base = GetNSDrawRect(true, 2 * outline);
    QRectF rect = base;
    if (HasShadow()) {
        // Either way up: the offset's y runs up on the platform, down here.
        const double blur = std::abs(GetShadowBlurRadius());
        // Each shadow box starts from base, not from the growing rect, so the two directions do
        // not add up.
        for (const double dy : {GetShadowOffsetY(), -GetShadowOffsetY()})
            rect |= base.translated(GetShadowOffsetX(), dy).adjusted(-blur, -blur, blur, blur);
    }
    return rect;
}

bool CFTComponent::isIntersectRect(double x1, double y1, double x2, double y2)
{
    // The band may be dragged in any direction, so its corners are put in order first.
    const double L = std::min(x1, x2), R = std::max(x1, x2), T = std::min(y1, y2), B = std::max(y1, y2);
    const double cx0 = mdOriginX, cy0 = mdOriginY, cx1 = mdOriginX + mdSizeX, cy1 = mdOriginY + mdSizeY;
    std::array<QPointF, 4> corners = {QPointF(cx0, cy0), QPointF(cx1, cy0), QPointF(cx1, cy1),
                                      QPointF(cx0, cy1)};
    // Upright rectangles overlap when one has a corner inside the other or when they form a cross.
    // A band -10..110 by 40..60 over a component 0..100 by 0..100 has no corner inside either way
    // and is caught by the last test.
    if (mdAngle == 0) {
        for (const QPointF& p : corners) {
            if (strictlyInside(p, L, T, R, B))
                return true;
        }
        for (const QPointF& p : {QPointF(L, T), QPointF(R, T), QPointF(R, B), QPointF(L, B)}) {
            if (strictlyInside(p, cx0, cy0, cx1, cy1))
                return true;
        }
        // The band's top edge, or its left edge, runs across the component.
        return (L < cx0 && cx1 < R && cy0 < T && T < cy1) || (T < cy0 && cy1 < B && cx0 < L && L < cx1);
    }
    for (QPointF& p : corners) {
        // The turned corner replaces the plain one because the edge test below needs all four. The
        // centre comes from the frame, which is not touched, so it is the same for each corner.
        p = turned(p.x(), p.y(), mdAngle, centerX(), centerY());
        if (strictlyInside(p, L, T, R, B))
            return true;
    }
    const std::array<QPointF, 4> band = {QPointF(L, T), QPointF(R, T), QPointF(R, B), QPointF(L, B)};
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            // The remainder closes the outline: edge 3 runs from corner 3 back to corner 0.
            if (segmentsCross(corners[i], corners[(i + 1) % 4], band[j], band[(j + 1) % 4]))
                return true;
        }
    }
    return false;
}

// ---- interactive operations

void CFTComponent::StartOperation(operMode mode, const CFTViewContext* view, int modifiers, int dot)
{
    // For the other modes nothing is saved, so the remembered frame and the group shares stay
    // those of an earlier operation.
    if (!startsEditing(mode))
        return;
    mbIsOperating = true;
    // This snapshot must be taken before the first change: GetLastDrawRect reports it and
    // keepCornerProportions takes its proportions from it.
    mdLastOriginX = mdOriginX;
    mdLastOriginY = mdOriginY;
    mdLastSizeX = mdSizeX;
    mdLastSizeY = mdSizeY;
    mdLastAngle = mdAngle;
    invalidateWrapPath();
    mLastOperDot = dot;
    if (!view || !view->isGroupMode())
        return;
    const QRectF group = view->groupRect();
    // A corner drag without this modifier bit measures the plain frame, which suits the
    // proportional branch of ResizeWithGroupSize; otherwise the box around the turned component is
    // measured.
    const bool keep = isCornerDot(dot) && !(modifiers & 0x20000);
    double l, t, r, b;
    GetDrawRect(&l, &t, &r, &b, true, keep);
    // A flat group has no proportion on that axis: the factors are 0, not infinite.
    const auto share = [](double part, double whole) { return whole != 0 ? part / whole : 0.0; };
    // Size and centre are kept as shares of the group's rectangle, from which ResizeWithGroupSize
    // rebuilds the frame. A box 50..100 in a group at x 0 of width 200 gets the size share 0.25
    // and the centre share 0.375.
    mdGroupKX = share(r - l, group.width());
    mdGroupKY = share(b - t, group.height());
    mdGroupCenterKX = share((l + r) / 2 - group.x(), group.width());
    mdGroupCenterKY = share((t + b) / 2 - group.y(), group.height());
}

void CFTComponent::EndOperation(operMode)
{
    mbIsOperating = false;
}

void CFTComponent::Move(double dx, double dy, const CFTViewContext*)
{
    mdOriginX += dx;
    mdOriginY += dy;
    invalidateWrapPath();
}

void CFTComponent::updateCoordWithVector(double dx, double dy)
{
    mdOriginX += dx;
    mdOriginY += dy;
    invalidateWrapPath();
}

void CFTComponent::MoveDot(int& dot, double dx, double dy, const CFTViewContext*)
{
    // The drag must already be along the frame's own axes; moveDotMirroring turns it before
    // calling here. dot may come back changed.
    ChangeBoundWithDot(dot, dx, dy, mdOriginX, mdOriginY, mdSizeX, mdSizeY);
    invalidateWrapPath();
}

void CFTComponent::ChangeBoundWithDot(int& dot, double dx, double dy, double& originX, double& originY,
                                      double& width, double& height)
{
    // Dragging the left or top side moves the origin and shrinks the size by the same amount, so
    // the opposite side stays put. Dots 9 and 11 leave the width alone, 6 and 14 the height.
    if (dot >= 5 && dot <= 7) {
        originX += dx;
        width -= dx;
    } else if (dot >= 13 && dot <= 15) {
        width += dx;
    }
    if (dot == 5 || dot == 9 || dot == 13) {
        originY += dy;
        height -= dy;
    } else if (dot == 7 || dot == 11 || dot == 15) {
        height += dy;
    }
    // A side dragged past its opposite: the handle changes column (or row).
    if (width < 0) {
        // Bit 8 swaps left and right columns, 5 with 13. Dragging dot 5 of a frame at 0 with width
        // 100 by 130 gives origin 130 and width -30, which becomes origin 100, width 30 and dot
        // 13.
        dot ^= 8;
        originX = std::min(originX, originX + width);
        width = -width;
    }
    if (height < 0) {
        // Bit 2 swaps the top and bottom rows, such as 5 with 7, so the rest of the drag follows
        // the pointer's new side.
        dot ^= 2;
        originY = std::min(originY, originY + height);
        height = -height;
    }
}

void CFTComponent::ResizeWithGroupSize(double, double, double ow, double oh, double nx, double ny, double nw,
                                       double nh, bool, bool)
{
    // Same proportions compared as products: no division by a flat group.
    if (mdAngle == 0 || ow * nh == oh * nw) {
        // Sizes come straight from the shares, so repeated calls during a drag do not build up
        // rounding errors.
        mdSizeX = nw * mdGroupKX;
        mdSizeY = nh * mdGroupKY;
    } else {
        // The group's change is spread over the component's own axes: at a quarter turn the width
        // takes the height's change. This adds to the current size, so ow and oh must be the group
        // size that belongs to it. Neither side drops below 1.
        const double c = std::fabs(std::cos(mdAngle)), s = std::fabs(std::sin(mdAngle));
        const double dW = (nw - ow) * mdGroupKX, dH = (nh - oh) * mdGroupKY;
        mdSizeX = std::max(mdSizeX + dW * c + dH * s, 1.0);
        mdSizeY = std::max(mdSizeY + dH * c + dW * s, 1.0);
    }
    // The centre is placed by its share and the origin follows from the new size, so the size must
    // be set first. With shares 0.25 and 0.375, a group at 10 with width 400 gives size 100 and
    // origin 10 + 150 - 50 = 110.
    mdOriginX = nx + nw * mdGroupCenterKX - mdSizeX / 2;
    mdOriginY = ny + nh * mdGroupCenterKY - mdSizeY / 2;
    invalidateWrapPath();
}

void CFTComponent::updateCoordWithKoeff(double kx, double ky, double, double)
{
    if (mdAngle == 0) {
        mdOriginX *= kx;
        mdOriginY *= ky;
        mdSizeX *= kx;
        mdSizeY *= ky;
    } else {
        const double cx = centerX(), cy = centerY();
        QPointF a = turned(mdOriginX, mdOriginY, mdAngle, cx, cy);
        QPointF b = turned(mdOriginX + mdSizeX, mdOriginY + mdSizeY, mdAngle, cx, cy);
        // The visible corners are scaled about 0, 0 and then turned back about the scaled centre,
        // which gives the new unturned frame. mdAngle itself is kept.
        a = turned(a.x() * kx, a.y() * ky, -mdAngle, cx * kx, cy * ky);
        b = turned(b.x() * kx, b.y() * ky, -mdAngle, cx * kx, cy * ky);
        mdOriginX = a.x();
        mdOriginY = a.y();
        // Unequal factors can bring the turned-back corners together or past each other; the floor
        // of 1 keeps the size positive.
        mdSizeX = std::max(b.x() - a.x(), 1.0);
        mdSizeY = std::max(b.y() - a.y(), 1.0);
    }
    invalidateWrapPath();
}

// ---- turning and radial moves

void CFTComponent::Rotate(double x1, double x2, double y1, double y2, double cx, double cy)
{
    // A point on the centre sweeps no defined angle: nothing turns.
    if ((x1 == cx && y1 == cy) || (x2 == cx && y2 == cy))
        return;
    // The arguments come as both x values, then both y values: the points are (x1, y1) and (x2,
    // y2).
    Rotate(sweepAngle(x1, y1, cx, cy) - sweepAngle(x2, y2, cx, cy), cx, cy);
}

void CFTComponent::Rotate(double a, double cx, double cy)
{
    // One correction is enough for an angle already within ±π: two sweeps differ by at most 2π, so
    // the result stays within ±3π. For example 3.5 becomes about -2.78.
    double angle = mdAngle - a;
    if (angle > kPi)
        angle -= 2 * kPi;
    else if (angle < -kPi)
        angle += 2 * kPi;
    SetAngle(angle);
    double mx = centerX(), my = centerY();
    // About its own centre the component only changes angle; about another point its centre
    // travels too. The stored frame stays unturned, so moving the origin is all that is needed.
    if (std::fabs(cx - mx) > 1e-5 || std::fabs(cy - my) > 1e-5)
        rotatePoint(&mx, &my, -a, cx, cy);
    SetOrigin(mx - mdSizeX / 2, my - mdSizeY / 2);
}

void CFTComponent::ChangeObjectRadius(double x1, double x2, double y1, double y2, double cx, double cy)
{
    // Positive when the first point lies farther from the centre than the second. The arguments
    // are ordered as in Rotate, both x values first.
    ChangeObjectRadius(std::hypot(x1 - cx, y1 - cy) - std::hypot(x2 - cx, y2 - cy), cx, cy);
}

void CFTComponent::ChangeObjectRadius(double d, double cx, double cy)
{
    const double vx = cx - centerX(), vy = cy - centerY();
    const double r = std::hypot(vx, vy);
    // A positive d pushes the component outwards along the line from (cx, cy). With that point at
    // 0, 0, the centre at (30, 40) and d 10, r is 50 and the shift is (6, 8), so the distance
    // becomes 60. Almost on the point there is no direction, and dividing by r is avoided by using
    // r - d on both axes.
    const double ox = std::fabs(r) > 0.001 ? vx * (r - d) / r : r - d;
    const double oy = std::fabs(r) > 0.001 ? vy * (r - d) / r : r - d;
    SetOrigin(mdOriginX - vx + ox, mdOriginY - vy + oy);
}

void CFTComponent::GetDotCoord(int dot, double* x, double* y)
{
    // Only bits 8 and 2 are read, so the answer is a corner of the frame: 7 has bit 2 alone and
    // gives left bottom.
    double px = (dot & 8) ? mdOriginX + mdSizeX : mdOriginX;
    double py = (dot & 2) ? mdOriginY + mdSizeY : mdOriginY;
    if (mdAngle != 0)
        rotatePoint(&px, &py, mdAngle, centerX(), centerY());
    if (x)
        *x = px;
    if (y)
        *y = py;
}

// ---- handle drags shared by the mirrorable kinds

void CFTComponent::moveDotMirroring(int& dot, double dx, double dy, bool& flipX, bool& flipY)
{
    // The drag arrives in page directions and is turned into the frame's own axes, where the
    // handles move.
    rotatePoint(&dx, &dy, -mdAngle, 0, 0);
    const int before = dot;
    const double oldCX = centerX(), oldCY = centerY();
    CFTComponent::MoveDot(dot, dx, dy, nullptr);
    if (dot != before) {
        // ChangeBoundWithDot changes these bits only when a side passes its opposite, so a changed
        // bit means the content is now mirrored on that axis.
        if ((dot ^ before) & 8)
            flipX = !flipX;
        if ((dot ^ before) & 2)
            flipY = !flipY;
    }
    if (mdAngle != 0) {
        double cx = centerX(), cy = centerY();
        // The resize held the opposite side still in the unturned frame, but the component turns
        // about its centre, which has moved. Turning the new centre about the old one keeps that
        // side still on the page as well.
        rotatePoint(&cx, &cy, mdAngle, oldCX, oldCY);
        SetOrigin(cx - mdSizeX / 2, cy - mdSizeY / 2);
    }
    mShadow.invalidateCache();
}

void CFTComponent::keepCornerProportions(int dot, double* dx, double* dy) const
{
    if (!dx || !dy || !isCornerDot(dot))
        return;
    // The size saved by StartOperation is used, not the current one, so the proportions do not
    // drift during the drag.
    const double w0 = mdLastSizeX, h0 = mdLastSizeY;
    if (w0 == 0 && h0 == 0)
        return;
    double vx = *dx, vy = *dy;
    rotatePoint(&vx, &vy, -mdAngle, 0, 0);
    // At right top and left bottom the frame grows when x and y move in opposite directions. For
    // 100 by 50, a move of 20 in x gives y 10 at dot 15 and -10 at dot 13.
    const double sign = (dot == 13 || dot == 7) ? -1.0 : 1.0;
    // The longer side leads and the other part of the drag is replaced. Its length is also the
    // divisor, which cannot be 0 once the empty frame has been turned away.
    if (w0 >= h0)
        vy = sign * h0 * vx / w0;
    else
        vx = sign * w0 * vy / h0;
    // Turned back to page directions, since moveDotMirroring turns the drag into the frame's axes
    // itself.
    rotatePoint(&vx, &vy, mdAngle, 0, 0);
    *dx = vx;
    *dy = vy;
}
