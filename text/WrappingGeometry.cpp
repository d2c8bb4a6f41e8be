#include "text/WrappingGeometry.h"

#include <QRectF>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

WrapPoint toWrapPoint(const QPointF& p)
{
    return {float(p.x()), float(p.y())};
}

// The kernel's turn (rotatePoint), which text cannot reach: the same formula, so
// that corners turned there come back here.
QPointF turned(double x, double y, double angle, const QPointF& centre)
{
    const double dx = x - centre.x();
    const double dy = y - centre.y();
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    return {centre.x() + dx * c - dy * s, centre.y() + dx * s + dy * c};
}

bool between(double value, double a, double b)
{
    return value >= std::min(a, b) && value <= std::max(a, b);
}

// The line's quadrilateral in single precision, with its box for cheap rejects.
struct LineQuad
{
    WrapPoint tl, tr, br, bl;
    float minX, minY, maxX, maxY;

    explicit LineQuad(const WrapLine& line)
        : tl(toWrapPoint(line.topLeft)), tr(toWrapPoint(line.topRight)), br(toWrapPoint(line.bottomRight)),
          bl(toWrapPoint(line.bottomLeft))
    {
        minX = std::min({tl.x, tr.x, br.x, bl.x});
        maxX = std::max({tl.x, tr.x, br.x, bl.x});
        minY = std::min({tl.y, tr.y, br.y, bl.y});
        maxY = std::max({tl.y, tr.y, br.y, bl.y});
    }

    static float side(WrapPoint a, WrapPoint b, WrapPoint p)
    {
        return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
    }

    // Strictly inside: an outline that only touches the line does not enter it.
    bool contains(WrapPoint p) const
    {
        const float s1 = side(tl, tr, p), s2 = side(tr, br, p), s3 = side(br, bl, p), s4 = side(bl, tl, p);
        return (s1 > 0 && s2 > 0 && s3 > 0 && s4 > 0) || (s1 < 0 && s2 < 0 && s3 < 0 && s4 < 0);
    }

    // How far along the line a point lies (scaled by the top edge's length):
    // the order in which text meets it.
    float along(WrapPoint p) const { return (p.x - tl.x) * (tr.x - tl.x) + (p.y - tl.y) * (tr.y - tl.y); }

    bool outsideBox(WrapPoint a, WrapPoint b) const
    {
        return std::max(a.x, b.x) < minX || std::min(a.x, b.x) > maxX || std::max(a.y, b.y) < minY ||
               std::min(a.y, b.y) > maxY;
    }
};

struct Limits
{
    WrapPoint top;
    WrapPoint bottom;
};

// Walks one outline's segments, subpath by subpath, offering the points where it
// enters the line to `offer` (top or bottom limit). True when a mode-2 outline
// has touched both the line's top and bottom: the line is blocked.
template <typename Offer>
bool walkOutline(const FlattenedOutline& shape, const LineQuad& quad, bool blocksOnBothEdges, Offer offer)
{
    bool topTouched = false;
    bool bottomTouched = false;
    for (int s = 0; s < shape.subpathCount(); ++s) {
        const std::span<const WrapPoint> points = shape.subpath(s);
        for (size_t i = 1; i < points.size(); ++i) {
            const WrapPoint a = points[i - 1];
            const WrapPoint b = points[i];
            if (quad.outsideBox(a, b))
                continue;
            for (const WrapPoint end : {a, b}) {
                if (quad.contains(end)) {
                    offer(end, true);
                    topTouched = bottomTouched = true;
                }
            }
            WrapPoint cross;
            if (areLinesIntersected(a, b, quad.tl, quad.tr) &&
                getLinesCrossPoint(&cross, a, b, quad.tl, quad.tr)) {
                offer(cross, true);
                topTouched = true;
            }
            if (areLinesIntersected(a, b, quad.bl, quad.br) &&
                getLinesCrossPoint(&cross, a, b, quad.bl, quad.br)) {
                offer(cross, false);
                bottomTouched = true;
            }
            if (blocksOnBothEdges && topTouched && bottomTouched)
                return true;
        }
    }
    return false;
}

// Moves the limits to the points where the outlines of sideMode and those
// admitting no text beside them enter the line: the start limits (sideMode
// kTextOnRight) past the point farthest along the line, the end limits
// (kTextOnLeft) before the nearest, a tie going to the later point. False when
// an outline blocks the line, also by covering the far end from the limits.
bool findLimits(std::span<const WrapOutline> outlines, const LineQuad& quad, int sideMode, Limits& best)
{
    const bool start = sideMode == WrapOutline::kTextOnRight;
    const auto offer = [&](WrapPoint p, bool top) {
        WrapPoint& current = top ? best.top : best.bottom;
        const float along = quad.along(p), currentAlong = quad.along(current);
        if (start ? along >= currentAlong : along <= currentAlong)
            current = p;
    };
    const WrapPoint farTop = start ? quad.tr : quad.tl;
    const WrapPoint farBottom = start ? quad.br : quad.bl;
    for (const WrapOutline& outline : outlines) {
        if (!outline.shape || (outline.mode != sideMode && outline.mode != WrapOutline::kNoTextBeside))
            continue;
        const FlattenedOutline& shape = *outline.shape;
        if (walkOutline(shape, quad, outline.mode == WrapOutline::kNoTextBeside, offer))
            return false;
        if (shape.contains(farTop) || shape.contains(farBottom))
            return false;
    }
    return true;
}

// The limits' x in the frame's unturned position.
std::pair<double, double> unturnedX(const Limits& limits, const WrapLine& line)
{
    if (line.angle == 0)
        return {limits.top.x, limits.bottom.x};
    const double back = 2 * std::numbers::pi - line.angle;
    return {turned(limits.top.x, limits.top.y, back, line.centre).x(),
            turned(limits.bottom.x, limits.bottom.y, back, line.centre).x()};
}

} // namespace

double getDistance(WrapPoint a, WrapPoint b)
{
    const float dx = a.x - b.x;
    const float dy = a.y - b.y;
    return std::sqrt(double(dx * dx + dy * dy));
}

double distBetweenPointAndLine(WrapPoint p, WrapPoint a, WrapPoint b)
{
    const float area = std::fabs((b.x - a.x) * (a.y - p.y) - (a.x - p.x) * (b.y - a.y));
    const float squared = (a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y);
    return area / std::sqrt(double(squared));
}

bool areLinesIntersected(WrapPoint a, WrapPoint b, WrapPoint c, WrapPoint d)
{
    const float ux = b.x - a.x, uy = b.y - a.y;
    const float vx = d.x - c.x, vy = d.y - c.y;
    if (double(ux) * vy != double(uy) * vx) {
        const double t =
            (double(c.y - a.y) * ux - double(uy) * (c.x - a.x)) / (double(uy) * vx - double(ux) * vy);
        if (t < 0 || t > 1)
            return false;
        if (ux == 0)
            return between(double(d.y) * t + (1 - t) * double(c.y), a.y, b.y);
        const double s = (double(vx) * t + (c.x - a.x)) / ux;
        return s >= 0 && s <= 1;
    }
    if (vx != 0) {
        const double s1 = double(a.x - c.x) / vx;
        if (s1 >= 0 && s1 <= 1)
            return c.y + double(vy) * s1 == a.y;
        const double s2 = double(b.x - c.x) / vx;
        if (s2 >= 0 && s2 <= 1)
            return c.y + double(vy) * s2 == b.y;
        return false;
    }
    if (a.x != c.x)
        return false;
    const float low = std::min(c.y, d.y), high = std::max(c.y, d.y);
    const auto strictlyInside = [&](float y) { return y > low && y < high; };
    return strictlyInside(std::min(a.y, b.y)) || strictlyInside(std::max(a.y, b.y));
}

bool getLinesCrossPoint(WrapPoint* out, WrapPoint a1, WrapPoint a2, WrapPoint b1, WrapPoint b2)
{
    const double dxa = double(a2.x) - a1.x;
    const double dxb = double(b2.x) - b1.x;
    if (dxa == 0 && dxb == 0)
        return false;
    double ka = 0, ea = 0;
    if (dxa != 0) {
        ka = (double(a2.y) - a1.y) / dxa;
        ea = a1.y - a1.x * ka;
        if (dxb == 0) {
            *out = {b2.x, float(b2.x * ka + ea)};
            return true;
        }
    }
    const double kb = (double(b2.y) - b1.y) / dxb;
    const double eb = b1.y - b1.x * kb;
    if (dxa == 0) {
        *out = {a2.x, float(a2.x * kb + eb)};
        return true;
    }
    if (std::fabs(kb - ka) <= 0.001)
        return false;
    const float x = float((ea - eb) / (kb - ka));
    *out = {x, float(x * ka + ea)};
    return true;
}

void setMostSpaceWrapForPaths(std::span<WrapOutline> outlines)
{
    for (WrapOutline& outline : outlines)
        outline.mode = WrapOutline::kLargerSide;
}

WrapLine WrapLine::fromRect(const QRectF& rect, const QPointF& centre, double angle)
{
    WrapLine line{rect.topLeft(), rect.bottomLeft(), rect.topRight(), rect.bottomRight(), centre, angle};
    if (angle != 0) {
        for (QPointF* corner : {&line.topLeft, &line.bottomLeft, &line.topRight, &line.bottomRight})
            *corner = turned(corner->x(), corner->y(), angle, centre);
    }
    return line;
}

double getLeftProposedOriginLimitX(std::span<const WrapOutline> outlines, const WrapLine& line)
{
    if (outlines.empty())
        return line.topLeft.x();
    const LineQuad quad(line);
    Limits best{quad.tl, quad.bl};
    if (!findLimits(outlines, quad, WrapOutline::kTextOnRight, best))
        return kBlockedLineStart;
    const auto [top, bottom] = unturnedX(best, line);
    return std::max(top, bottom);
}

double getProposedSizeLimitX(double left, double room, std::span<const WrapOutline> outlines,
                             const WrapLine& line)
{
    if (outlines.empty())
        return room;
    const LineQuad quad(line);
    Limits best{quad.tr, quad.br};
    if (!findLimits(outlines, quad, WrapOutline::kTextOnLeft, best))
        return kBlockedLineWidth;
    const auto [top, bottom] = unturnedX(best, line);
    return std::min(std::min(top, bottom) - left, room);
}
