// Outline generators of the basic shapes. Arcs follow the page's y-down
// convention: angles in degrees from +x towards +y, "increasing" travels
// clockwise on screen. QPainterPath counts angles the other way, so the sign
// flips when an arc is handed over.
#include "base/GeometryUtils.h"
#include "foundation/CDDDrawer.h"

#include <QTransform>
#include <cmath>
#include <initializer_list>
#include <numbers>
#include <optional>

namespace {

// Builds painter paths for the basic shapes from plain numbers, with no painter and no shared
// state. Shapes with fixed straight edges go through one helper that takes corner fractions. Arc
// shapes chain calls to appendArc, which continues from the path's current point, so the order of
// the calls also draws the edges between the arcs. The moon, cloud and callout are built from true
// circles in a space of height h and stretched sideways at the end, while polygons and stars
// stretch each point after rotating it. Non-empty outlines leave with the winding rule set, apart
// from a circle given an inner oval.
struct Fraction
{
    double fx, fy;
};

// Closed polygon through points given as fractions of the rectangle.
QPainterPath fractionPolygon(double x, double y, double w, double h, std::initializer_list<Fraction> points)
{
    QPainterPath path;
    bool first = true;
    for (const Fraction& p : points) {
        // Fractions run from 0 at the left or top edge to 1 at the right or bottom: {.25, 0} in a
        // 200 x 80 rectangle at (10, 20) becomes (60, 20).
        const QPointF pt(x + p.fx * w, y + p.fy * h);
        if (first)
            path.moveTo(pt);
        else
            path.lineTo(pt);
        first = false;
    }
    path.closeSubpath();
    path.setFillRule(Qt::WindingFill);
    return path;
}

// Because y grows downwards, 90 degrees is the bottom of the circle and 270 the top: centre (50,
// 50) with r 50 gives (50, 100) and (50, 0).
QPointF arcPoint(double cx, double cy, double r, double degrees)
{
    const double a = degrees * std::numbers::pi / 180.0;
    return {cx + r * std::cos(a), cy + r * std::sin(a)};
}

// Appends an arc as cubic pieces of at most 90 degrees (exact end points,
// unlike QPainterPath::arcTo); joined to the current point by a line, or
// started with a move on an empty path.
void appendArc(QPainterPath& path, double cx, double cy, double r, double startDeg, double endDeg,
               bool increasing)
{
    // Documents can carry any number; an arc that is not all finite has no
    // points to draw.
    if (!std::isfinite(cx) || !std::isfinite(cy) || !std::isfinite(r) || !std::isfinite(startDeg) ||
        !std::isfinite(endDeg))
        return;
    double sweep = increasing ? endDeg - startDeg : startDeg - endDeg;
    // Brings the sweep into 0 up to 360 in the direction of travel, so callers may pass angles
    // that cross zero: 146 to 125 increasing is -21, which becomes 339. Equal angles, or angles a
    // full turn apart, give a sweep of 0 and not a whole circle.
    sweep = std::fmod(sweep, 360.0);
    if (sweep < 0)
        sweep += 360.0;
    if (!increasing)
        sweep = -sweep;
    const QPointF start = arcPoint(cx, cy, r, startDeg);
    if (path.elementCount() == 0)
        path.moveTo(start);
    else
        path.lineTo(start);
    // A sweep of 339 degrees takes 4 pieces of 84.75. The 1e-9 stops a quarter turn with rounding
    // noise from splitting in two, and the minimum of 1 avoids dividing by zero below when the
    // sweep is 0.
    const int pieces = std::max(1, int(std::ceil(std::abs(sweep) / 90.0 - 1e-9)));
    const double step = sweep / pieces * std::numbers::pi / 180.0;
    // The usual cubic approximation of a circular arc; a quarter turn gives about 0.552 r. The
    // handle takes the sign of the step, so a decreasing arc turns its tangents round without a
    // separate case.
    const double handle = 4.0 / 3.0 * std::tan(step / 4) * r;
    double a = startDeg * std::numbers::pi / 180.0;
    for (int i = 0; i < pieces; ++i) {
        const double b = a + step;
        const QPointF p0(cx + r * std::cos(a), cy + r * std::sin(a));
        const QPointF p3(cx + r * std::cos(b), cy + r * std::sin(b));
        const QPointF c1 = p0 + QPointF(-std::sin(a), std::cos(a)) * handle;
        const QPointF c2 = p3 - QPointF(-std::sin(b), std::cos(b)) * handle;
        path.cubicTo(c1, c2, p3);
        a = b;
    }
}

// Qt paths default to even-odd; the shapes here fill by non-zero winding.
QPainterPath winding(QPainterPath path)
{
    path.setFillRule(Qt::WindingFill);
    return path;
}

} // namespace

QPainterPath CDDDrawer::PathRect(double x, double y, double w, double h)
{
    QPainterPath path;
    path.addRect(QRectF(x, y, w, h));
    return winding(path);
}

QPainterPath CDDDrawer::PathLine(double x, double y, double w, double h)
{
    QPainterPath path;
    path.moveTo(x, y);
    path.lineTo(x + w, y + h);
    return winding(path);
}

QPainterPath CDDDrawer::PathCircle(double x, double y, double w, double h, double ratio, double)
{
    QPainterPath path;
    path.addEllipse(QRectF(x, y, w, h));
    path.setFillRule(Qt::WindingFill);
    if (ratio != 0.0) {
        // An inner oval of the full size would cancel the ring out.
        const double k = ratio == 1.0 ? 0.995 : ratio;
        const double iw = k * w, ih = k * h;
        // Both ovals are traced in the same direction, so under the winding rule the hole would be
        // filled as well.
        path.setFillRule(Qt::OddEvenFill);
        // The offsets keep the two ovals concentric: a width of 100 with ratio 0.5 puts an inner
        // oval 50 wide at x + 25.
        path.addEllipse(QRectF(x + (w - iw) / 2, y + (h - ih) / 2, iw, ih));
    }
    return path;
}

QPainterPath CDDDrawer::PathRoundedRectangle(double x, double y, double w, double h, double k)
{
    // k is the share of the largest radius that fits: 100 x 40 with k = 0.5 gives r = 10, and k =
    // 1 rounds the shorter sides into half circles.
    const double r = std::min(w, h) * 0.5 * k;
    QPainterPath path;
    // Starts at the lower end of the left edge, so that the line appendArc adds to reach its first
    // arc is that edge. The other three straight edges arise the same way between the arcs.
    path.moveTo(x, y + h - r);
    appendArc(path, x + r, y + r, r, 180, 270, true);
    appendArc(path, x + w - r, y + r, r, 270, 360, true);
    appendArc(path, x + w - r, y + h - r, r, 0, 90, true);
    appendArc(path, x + r, y + h - r, r, 90, 180, true);
    path.closeSubpath();
    return winding(path);
}

QPainterPath CDDDrawer::PathTriangle(double x, double y, double w, double h, int kind, bool rightAngled)
{
    QPointF p[3];
    if (rightAngled) {
        // The right angle sits at the bottom left for kind 0, bottom right for 1, top left for 2
        // and top right for 3.
        switch (kind) {
        case 0:
            p[0] = {x, y}, p[1] = {x, y + h}, p[2] = {x + w, y + h};
            break;
        case 1:
            p[0] = {x + w, y}, p[1] = {x + w, y + h}, p[2] = {x, y + h};
            break;
        case 2:
            p[0] = {x + w, y}, p[1] = {x, y + h}, p[2] = {x, y};
            break;
        case 3:
            p[0] = {x, y}, p[1] = {x + w, y}, p[2] = {x + w, y + h};
            break;
        default:
            break;
        }
    } else {
        // The apex points up for kind 0, down for 1, left for 2 and right for 3. An unknown kind
        // leaves all three points at their default of (0, 0).
        switch (kind) {
        case 0:
            p[0] = {x + w / 2, y}, p[1] = {x, y + h}, p[2] = {x + w, y + h};
            break;
        case 1:
            p[0] = {x + w / 2, y + h}, p[1] = {x + w, y}, p[2] = {x, y};
            break;
        case 2:
            p[0] = {x, y + h / 2}, p[1] = {x + w, y + h}, p[2] = {x + w, y};
            break;
        case 3:
            p[0] = {x + w, y + h / 2}, p[1] = {x, y}, p[2] = {x, y + h};
            break;
        default:
            break;
        }
    }
    QPainterPath path;
    path.moveTo(p[0]);
    path.lineTo(p[1]);
    path.lineTo(p[2]);
    path.closeSubpath();
    return winding(path);
}

QPainterPath CDDDrawer::PathHexagon(double x, double y, double w, double h)
{
    return fractionPolygon(x, y, w, h, {{.25, 0}, {.75, 0}, {1, .5}, {.75, 1}, {.25, 1}, {0, .5}});
}

QPainterPath CDDDrawer::PathOctagon(double x, double y, double w, double h)
{
    return fractionPolygon(x, y, w, h,
                           {{.25, 0}, {.75, 0}, {1, .25}, {1, .75}, {.75, 1}, {.25, 1}, {0, .75}, {0, .25}});
}

QPainterPath CDDDrawer::PathCross(double x, double y, double w, double h)
{
    return fractionPolygon(x, y, w, h,
                           {{.25, 0},
                            {.75, 0},
                            {.75, .25},
                            {1, .25},
                            {1, .75},
                            {.75, .75},
                            {.75, 1},
                            {.25, 1},
                            {.25, .75},
                            {0, .75},
                            {0, .25},
                            {.25, .25}});
}

QPainterPath CDDDrawer::PathArrow(double x, double y, double w, double h)
{
    // Points right: the head takes the last quarter of the width and the shaft the middle half of
    // the height. At 200 x 80 the head starts 150 from the left and the shaft runs from 20 to 60
    // down.
    return fractionPolygon(x, y, w, h,
                           {{0, .25}, {.75, .25}, {.75, 0}, {1, .5}, {.75, 1}, {.75, .75}, {0, .75}});
}

QPainterPath CDDDrawer::PathTwoWayArrow(double x, double y, double w, double h)
{
    return fractionPolygon(x, y, w, h,
                           {{0, .5},
                            {.25, 0},
                            {.25, .25},
                            {.75, .25},
                            {.75, 0},
                            {1, .5},
                            {.75, 1},
                            {.75, .75},
                            {.25, .75},
                            {.25, 1}});
}

QPainterPath CDDDrawer::PathTrapezoid(double x, double y, double w, double h, double k)
{
    QPainterPath path;
    path.moveTo(x, y);
    path.lineTo(x + w, y);
    // The bottom edge loses w * k / 2 at each end: a width of 100 with k = 0.4 leaves it running
    // from 20 to 80. k = 0 gives a rectangle and k = 1 a triangle pointing down.
    path.lineTo(x + w - w * k / 2, y + h);
    path.lineTo(x + w * k / 2, y + h);
    path.closeSubpath();
    return winding(path);
}

QPainterPath CDDDrawer::PathPolygon(double x, double y, double w, double h, double, int n)
{
    QPainterPath path;
    if (n < 1)
        return winding(path);
    const double cx = x + w / 2, cy = y + h / 2;
    const double q = h != 0 ? w / h : 0.0;
    // The corners are rotated on a circle of radius h / 2 and only the copy put into the path is
    // widened by w / h. Rotating points already stretched would distort the shape.
    const auto stretched = [&](double px, double py) { return QPointF(cx + (px - cx) * q, py); };
    const double pi = std::numbers::pi;
    double px = cx, py = y;
    // Even counts from 6 up turn by half a step so that an edge, not a corner, lies on top; a
    // hexagon turns by 30 degrees. A count of 4 keeps its corner on top and comes out as a
    // diamond.
    if (n % 2 == 0 && n >= 6)
        rotatePoint(&px, &py, pi / n, cx, cy);
    path.moveTo(stretched(px, py));
    for (int i = 1; i < n; ++i) {
        rotatePoint(&px, &py, 2 * pi / n, cx, cy);
        path.lineTo(stretched(px, py));
    }
    path.closeSubpath();
    return winding(path);
}

QPainterPath CDDDrawer::PathStar(double x, double y, double w, double h, double k, int n)
{
    QPainterPath path;
    if (n < 1)
        return winding(path);
    if (k == 0.0)
        k = 0.005; // keeps the inner corners, so the star has an area
    const double cx = x + w / 2, cy = y + h / 2;
    const double q = h != 0 ? w / h : 0.0;
    const auto stretched = [&](double px, double py) { return QPointF(cx + (px - cx) * q, py); };
    const double pi = std::numbers::pi;
    double ox = cx, oy = y;
    // k is the inner radius as a share of the outer one: h = 100 with k = 0.4 puts the inner
    // corners 20 from the centre.
    double ix = cx, iy = cy - k * h / 2;
    // Half a step puts the inner corner midway between two tips. With n = 5 it lies 36 degrees
    // from the first tip, and both points then advance by 72 in the loop, giving 10 corners.
    rotatePoint(&ix, &iy, pi / n, cx, cy);
    path.moveTo(ox, oy);
    path.lineTo(stretched(ix, iy));
    for (int i = 1; i < n; ++i) {
        rotatePoint(&ox, &oy, 2 * pi / n, cx, cy);
        path.lineTo(stretched(ox, oy));
        rotatePoint(&ix, &iy, 2 * pi / n, cx, cy);
        path.lineTo(stretched(ix, iy));
    }
    path.closeSubpath();
    return winding(path);
}

QPainterPath CDDDrawer::PathMoon(double x, double y, double w, double h, double k)
{
    // Built in a working space h high and h/2 wide, then stretched to w.
    QPainterPath path;
    // The left half circle, from its bottom end over the left side to its top end.
    appendArc(path, h / 2, h / 2, h / 2, 90, 270, true);
    // Below 0.1 there is no inner arc, and closing the path leaves a half disc with a straight
    // right side.
    if (!(k < 0.1) || k == 1.0) {
        // At exactly 1 the inner arc would coincide with the outer one, so a small t keeps a
        // sliver between them.
        const double t = k == 1.0 ? 0.005 : 1.0 - k;
        const double u = 1.0 - t * t * t;
        if (u > 0 && u <= 1) { // k above 1 has no inner arc
            // u is the sine of half the inner arc's angle, so r * u is always h / 2 and the inner
            // arc meets both ends of the outer one. For k = 0.5, t is 0.5, u is 0.875 and r about
            // 0.571 h.
            const double r = h / (2 * u);
            const double alpha = std::asin(u) * 180.0 / std::numbers::pi;
            // Runs back from the top end to the bottom end, bulging left. The centre lies r *
            // cos(alpha) to the right of h / 2, which puts both end points at x = h / 2.
            appendArc(path, r * std::cos(std::asin(u)) + h / 2, h / 2, r, 180 + alpha, 180 - alpha, false);
        }
    }
    path.closeSubpath();
    // The half circle is only h / 2 wide, hence the factor 2: w = 80 and h = 100 give 1.6, and 50
    // x 1.6 is 80. A height of 0 must not reach the division.
    const double sx = h != 0 ? 2 * w / h : 0.0;
    return winding(QTransform(sx, 0, 0, 1, x, y).map(path));
}

QPainterPath CDDDrawer::PathCloud(double x, double y, double w, double h)
{
    QPainterPath path;
    // This is the 210-degree point of the first arc, so the line appendArc adds there has
    // practically no length.
    path.moveTo((0.5 - std::sqrt(3.0) / 8) * h, h / 8);
    appendArc(path, h / 2, h / 4, h / 4, 210, 330, true);
    // The angles pass through 360, so the sweep wraps to 121.6647 degrees and is drawn in two
    // pieces.
    appendArc(path, 3 * h / 4, h / 4, h / 4, 268.3353, 30, true);
    path.closeSubpath();
    const double sx = h != 0 ? w / h : 0.0;
    return winding(QTransform(sx, 0, 0, 1, x, y).map(path));
}

QPainterPath CDDDrawer::PathCallout(double x, double y, double w, double h)
{
    QPainterPath path;
    // Goes almost all the way round, 339 degrees, leaving a gap of 21 degrees at the lower left.
    // The next two lines fill it with a tail whose tip is the bottom left corner of the rectangle.
    appendArc(path, h / 2, h / 2, h / 2, 146, 125, true);
    path.lineTo(0, h);
    path.lineTo(arcPoint(h / 2, h / 2, h / 2, 146));
    path.closeSubpath();
    const double sx = h != 0 ? w / h : 0.0;
    return winding(QTransform(sx, 0, 0, 1, x, y).map(path));
}

QPainterPath CDDDrawer::PathWave(double x, double y, double w, double h)
{
    const double a = 0.099 * h;
    QPainterPath path;
    path.moveTo(x, y + a);
    // The control points leave the rectangle, but the crest only just reaches its top: at t = 0.2
    // the curve is within a thousandth of h from y. The inset a makes room for that crest.
    path.cubicTo(x + 0.35 * w, y - 0.245 * h, x + 0.65 * w, y + 0.44 * h, x + w, y + a);
    path.lineTo(x + w, y + h - a);
    // The top edge turned by half a turn about the centre of the rectangle, so both edges wave in
    // parallel and the lower crest stays about at y + h.
    path.cubicTo(x + 0.65 * w, y + h + 0.245 * h, x + 0.35 * w, y + h - 0.44 * h, x, y + h - a);
    path.lineTo(x, y + a);
    path.closeSubpath();
    return winding(path);
}

QPainterPath CDDDrawer::PathArcWithPoints(double x, double y, double w, double h, double r, int corner)
{
    QPainterPath path;
    // Each case runs from one tangent point to the other along the arc, then to the rectangle's
    // corner; closing returns to the start. For corner 0 at (0, 0) with r = 10 that is (10, 0),
    // the arc to (0, 10), then (0, 0).
    switch (corner) {
    case 0:
        path.moveTo(x + r, y);
        appendArc(path, x + r, y + r, r, 270, 180, false);
        path.lineTo(x, y);
        break;
    case 1:
        path.moveTo(x, y + h - r);
        appendArc(path, x + r, y + h - r, r, 180, 90, false);
        path.lineTo(x, y + h);
        break;
    case 2:
        path.moveTo(x + w - r, y + h);
        appendArc(path, x + w - r, y + h - r, r, 90, 0, false);
        path.lineTo(x + w, y + h);
        break;
    case 3:
        path.moveTo(x + w, y + r);
        appendArc(path, x + w - r, y + r, r, 360, 270, false);
        path.lineTo(x + w, y);
        break;
    default:
        return winding(path);
    }
    path.closeSubpath();
    return winding(path);
}

namespace {

// The arc both segment outlines start with; answers its end point E (its start
// is E mirrored about cy), none when the numbers give no finite arc.
std::optional<QPointF> appendSegmentArc(QPainterPath& path, double cx, double cy, double w, double h,
                                        double r, bool facingLeft)
{
    const double half = std::min(w, h) / 2;
    // A radius below half the shorter side is raised to it, which keeps the asin argument at 1 or
    // less.
    const double radius = std::max(half, r);
    // Half the arc's angle, chosen so that its ends lie half above and below cy. With half = 30
    // and r = 50 it is 36.87 degrees, and facing right E is (cx + 40, cy + 30).
    const double alpha = radius > 0 ? std::asin(half / radius) * 180.0 / std::numbers::pi : 0.0;
    const double base = facingLeft ? 180.0 : 0.0;
    const QPointF e = arcPoint(cx, cy, radius, base + alpha);
    if (!std::isfinite(e.x()) || !std::isfinite(e.y()))
        return std::nullopt;
    appendArc(path, cx, cy, radius, base - alpha, base + alpha, true);
    return e;
}

} // namespace

QPainterPath CDDDrawer::PathArcWithCentre(double cx, double cy, double w, double h, double r, bool facingLeft,
                                          bool, const QRectF& rect)
{
    QPainterPath path;
    const std::optional<QPointF> arcEnd = appendSegmentArc(path, cx, cy, w, h, r, facingLeft);
    if (!arcEnd)
        return {};
    const QPointF e = *arcEnd;
    path.lineTo(cx, e.y());
    // Facing left the arc ends above cy, facing right below it. Each branch therefore begins at
    // the rectangle edge on E's side and goes round to the other, so that the outline doesn't
    // cross itself.
    if (facingLeft) {
        path.lineTo(cx, rect.y());
        path.lineTo(rect.x(), rect.y());
        path.lineTo(rect.x(), rect.y() + rect.height());
        path.lineTo(cx, rect.y() + rect.height());
    } else {
        path.lineTo(cx, rect.y() + rect.height());
        path.lineTo(rect.x() + rect.width(), rect.y() + rect.height());
        path.lineTo(rect.x() + rect.width(), rect.y());
        path.lineTo(cx, rect.y());
    }
    // The height of the arc's start, which mirrors E about cy; closing draws the last leg back to
    // it.
    path.lineTo(cx, 2 * cy - e.y());
    path.closeSubpath();
    return winding(path);
}

QPainterPath CDDDrawer::PathJustArcWithCentre(double cx, double cy, double w, double h, double r,
                                              bool facingLeft, bool)
{
    QPainterPath path;
    const std::optional<QPointF> arcEnd = appendSegmentArc(path, cx, cy, w, h, r, facingLeft);
    if (!arcEnd)
        return {};
    const QPointF e = *arcEnd;
    path.lineTo(cx, e.y());
    // Begins a second subpath at the arc's start. Closing it only retraces that leg, so no line
    // joins the two legs along x = cx.
    path.moveTo(e.x(), 2 * cy - e.y());
    path.lineTo(cx, 2 * cy - e.y());
    path.closeSubpath();
    return winding(path);
}
