/*
 * Supplies stateless geometry helpers: turning a point, testing points and segments, sorting a
 * size into a numbered group, and extending an outline to one side of a text frame. Angles are in
 * radians. The segment tests compare doubles without a tolerance, while IsPointInRect() takes one
 * from its caller. Size groups come from constant tables whose row order drives the search.
 */
#include "base/GeometryUtils.h"

#include <QPainterPath>
#include <QPolygonF>
#include <QRectF>
#include <QTransform>
#include <algorithm>
#include <cmath>
#include <iterator>
#include <numbers>
#include <span>

void rotatePoint(double* x, double* y, double angle, double cx, double cy)
{
    if (!x || !y)
        return;
    // Both offsets are taken before either output is written, since each result needs both.
    // Turning (3, 1) by pi/2 about (1, 1) gives (1, 3), apart from rounding.
    const double dx = *x - cx;
    const double dy = *y - cy;
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    *x = cx + dx * c - dy * s;
    *y = cy + dx * s + dy * c;
}

// Tells whether the point lies near the segment between the two given points, with d as the
// tolerance. The box, grown by d, cuts the line off beyond its ends; |c| / length is the distance
// to the line. For (0, 0)-(10, 0), point (4, 2) and d = 3, that is 20 / 10 = 2, a hit. A segment
// of zero length never matches.
bool IsPointInRect(double px, double py, double x1, double y1, double x2, double y2, double d)
{
    if (std::min(x1, x2) - d > px || std::min(y1, y2) - d > py || px > std::max(x1, x2) + d ||
        py > std::max(y1, y2) + d)
        return false;
    const double length = std::hypot(x2 - x1, y2 - y1);
    if (length == 0.0)
        return false;
    const double c = (y1 - py) * (x2 - x1) - (x1 - px) * (y2 - y1);
    return d >= std::fabs(c) / length;
}

namespace {

bool between(double v, double a, double b)
{
    return std::min(a, b) <= v && v <= std::max(a, b);
}

// Both segments parallel and B vertical or a single point: A must lie on B's
// vertical line (or B's point on A) and the two must share at least one point.
bool parallelToVerticalMeet(double x1, double y1, double x2, double y2, double x3, double y3, double y4)
{
    if (y3 == y4) {
        // B is the point (x3, y3): it meets A when it lies on A.
        if (x1 == x2)
            return x3 == x1 && between(y3, y1, y2);
        const double t = (x3 - x1) / (x2 - x1);
        return t >= 0.0 && t <= 1.0 && y3 == y1 + t * (y2 - y1);
    }
    // B vertical and non-degenerate; being parallel, A is vertical or a point.
    if (x1 != x3 || x2 != x3)
        return false;
    // Ranges that only touch also meet: 0 to 5 and 5 to 9 give 5 <= 5.
    return std::max(std::min(y1, y2), std::min(y3, y4)) <= std::min(std::max(y1, y2), std::max(y3, y4));
}

} // namespace

bool IsLinesIntersected(double x1, double y1, double x2, double y2, double x3, double y3, double x4,
                        double y4)
{
    const double dxA = x2 - x1;
    const double dyA = y2 - y1;
    const double dxB = x4 - x3;
    const double dyB = y4 - y3;

    if (dxA * dyB != dyA * dxB) {
        // s is the place on B where it crosses A's line, r below the place on A; both must lie
        // within 0 to 1, ends included. (0, 0)-(4, 4) and (0, 4)-(4, 0) give s = 16 / 32 and r = 2
        // / 4. The test above rules out a zero divisor.
        const double s = ((y3 - y1) * dxA - dyA * (x3 - x1)) / (dyA * dxB - dxA * dyB);
        if (s < 0.0 || s > 1.0)
            return false;
        // For a vertical A, r would divide by zero, so the crossing's height is compared with A's
        // range.
        if (dxA == 0.0)
            return between(s * y4 + (1.0 - s) * y3, y1, y2);
        const double r = (s * dxB + x3 - x1) / dxA;
        return r >= 0.0 && r <= 1.0;
    }
    if (dxB != 0.0) {
        const double t = (x1 - x3) / dxB;
        if (t >= 0.0 && t <= 1.0)
            return y1 == t * dyB + y3;
        const double t2 = (x2 - x3) / dxB;
        if (t2 < 0.0 || t2 > 1.0)
            return false;
        return y2 == t2 * dyB + y3;
    }
    return parallelToVerticalMeet(x1, y1, x2, y2, x3, y3, y4);
}

namespace {

struct SizeRow
{
    int group;
    float limit; // millimetres
    float aspect;
};

// Keep the rows by rising limit, and by rising aspect within a limit: sizeGroup() relies on both.
constexpr SizeRow kLabelSizes[] = {
    {1, 12, 3.0f},      {2, 12, 3.5f},     {3, 16.5f, 1.0f},  {3, 16.5f, 1.5f},  {4, 16.5f, 2.0f},
    {5, 16.5f, 2.5f},   {6, 16.5f, 3.0f},  {7, 16.5f, 4.0f},  {11, 25.4f, 1.0f}, {11, 25.4f, 2.0f},
    {12, 25.4f, 2.5f},  {13, 25.4f, 3.0f}, {14, 25.4f, 3.5f}, {15, 25.4f, 4.0f}, {16, 33, 1.2f},
    {16, 33, 1.5f},     {17, 33, 2.0f},    {18, 33, 2.5f},    {19, 33, 3.0f},    {21, 50.8f, 1.0f},
    {21, 50.8f, 1.75f}, {22, 50.8f, 2.0f}, {23, 50.8f, 3.0f}, {24, 66, 0.7f},    {24, 66, 1.0f},
    {25, 66, 1.25f},    {29, 88, 1.0f},    {29, 88, 1.43f},   {26, 120, 0.5f},   {26, 120, 0.75f},
    {27, 120, 1.6f},    {28, 180, 0.6f},   {28, 180, 0.77f},  {30, 180, 1.3f},   {30, 1000, 1.0f},
};

constexpr SizeRow kEnvelopeSizes[] = {
    {51, 78, 1.4f},  {52, 78, 1.75f}, {53, 78, 2.0f},  {54, 78, 2.33f},  {55, 99, 0.8f},
    {55, 99, 1.0f},  {56, 99, 1.28f}, {57, 99, 1.5f},  {58, 99, 2.0f},   {59, 99, 2.3f},
    {60, 152, 0.8f}, {60, 152, 1.0f}, {61, 152, 1.4f}, {62, 152, 1.55f}, {62, 10000, 1.55f},
};

constexpr SizeRow kPostcardSizes[] = {
    {81, 78, 1.4f},
    {81, 10000, 1.55f},
};

int sizeGroup(std::span<const SizeRow> rows, float shorter, float aspect)
{
    const auto n = static_cast<std::ptrdiff_t>(rows.size());
    std::ptrdiff_t i = 0;
    while (i < n && rows[i].limit < shorter)
        ++i;
    if (i == n)
        return rows[n - 1].group;
    // The rows before i have limits below the shorter side. The walk goes back to the nearest one
    // whose aspect does not exceed the given one, into smaller limits if need be.
    std::ptrdiff_t j = i - 1;
    while (j >= 0 && rows[j].aspect > aspect)
        --j;
    if (j < 0)
        return rows[std::max<std::ptrdiff_t>(i - 1, 0)].group;
    // The next row wins when its aspect is nearer: in the label table, 40 mm and aspect 1.8 fall
    // between 1.5 and 2.0, so group 17 is chosen. The second test matters when j + 1 is i, where a
    // new limit may start with a smaller aspect.
    const SizeRow& next = rows[j + 1];
    if (aspect - rows[j].aspect > next.aspect - aspect && next.aspect > aspect)
        return next.group;
    return rows[j].group;
}

} // namespace

int getSizeGroupType(float width, float height, documentType type)
{
    // Points become millimetres, the unit of the tables' limits: a width of 144 gives 50.8.
    const float w = width / 72.0f * 25.4f;
    const float h = height / 72.0f * 25.4f + 0.1f;
    const float shorter = std::min(w, h);
    const float longer = std::max(w, h);
    const float aspect = longer / shorter;
    switch (type) {
    case kDocumentEnvelope:
        return sizeGroup(kEnvelopeSizes, shorter, aspect);
    case kDocumentPostcard:
        return sizeGroup(kPostcardSizes, shorter, aspect);
    default:
        return sizeGroup(kLabelSizes, shorter, aspect);
    }
}

QPainterPath modifyPathForWrapType(const QPainterPath& path, textWrap mode, const QRectF& frame, double angle)
{
    if ((mode != kWrapTextOnLeft && mode != kWrapTextOnRight) || !std::isfinite(angle))
        return path;
    constexpr double pi = std::numbers::pi;
    // Components keep their angle within -pi..pi; bring any other into it.
    if (angle < -pi || angle > pi)
        angle = std::remainder(angle, 2.0 * pi);

    const QPointF centre = frame.center();
    QTransform turn;
    turn.translate(centre.x(), centre.y());
    turn.rotateRadians(angle);
    turn.translate(-centre.x(), -centre.y());
    // Turning the outline back first lets its box be measured along the frame's own unturned
    // sides.
    const QRectF b = turn.inverted().map(path).boundingRect();

    QPointF start;
    QPointF end;
    if (angle == 0.0) {
        start = b.topRight();
        end = b.bottomRight();
    } else if (std::fabs(angle) == pi / 2) {
        start = b.topLeft();
        end = b.bottomLeft();
    } else if (std::fabs(angle) == pi) {
        start = b.bottomLeft();
        end = b.topLeft();
    } else if ((angle > -pi / 2 && angle < 0.0) || angle > pi / 2) {
        start = b.topLeft();
        end = b.bottomRight();
    } else {
        start = b.bottomLeft();
        end = b.topRight();
    }
    const double edge = mode == kWrapTextOnLeft ? frame.right() : frame.left();
    // The added area reaches from the box to one frame side. With angle 0, a frame 100 wide from 0
    // and a box from (20, 10) to (60, 30), wrapping on the left adds x 60 to 100, y 10 to 30.
    const QPolygonF side{start, QPointF(edge, start.y()), QPointF(edge, end.y()), end};

    QPainterPath result = path;
    // The area is turned back into the outline's position and added to a copy; the caller's path
    // stays as it was.
    result.addPolygon(turn.map(side));
    result.closeSubpath();
    return result;
}
