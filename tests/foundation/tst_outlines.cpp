// Outline generators of the basic shapes: corner lists, arcs, fill rules.
#include "TestSupport.h"
#include "foundation/CDDDrawer.h"

#include <QPainterPath>
#include <QRegularExpression>
#include <cmath>
#include <limits>
#include <numbers>

namespace {

using Points = QList<QPointF>;

// The corners of a path made of moves and lines; the closing duplicate of the
// first point is dropped.
Points vertices(const QPainterPath& path)
{
    // Curve elements are skipped, so a path with arcs yields only the points reached by a move or
    // a line. The tests of curved shapes rely on this to find single corners, such as the tip of
    // the callout's tail.
    Points out;
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        if (e.isMoveTo() || e.isLineTo())
            out << QPointF(e.x, e.y);
    }
    // qFuzzyCompare is relative and never matches 0 against a tiny rounding error, so both sides
    // are shifted by 1; a corner at x = 0 would otherwise keep its duplicate. The size check keeps
    // a path of one point, whose first and last point are the same, from being emptied.
    if (out.size() > 1 && qFuzzyCompare(out.first().x() + 1, out.last().x() + 1) &&
        qFuzzyCompare(out.first().y() + 1, out.last().y() + 1))
        out.removeLast();
    return out;
}

// The tolerance holds for each axis by itself and includes its limit. A NaN coordinate makes the
// comparison false, so it counts as not near.
bool nearRect(const QPointF& a, const QPointF& b, double tolerance = 1e-6)
{
    return std::abs(a.x() - b.x()) <= tolerance && std::abs(a.y() - b.y()) <= tolerance;
}

QString describe(const Points& points)
{
    QStringList parts;
    for (const QPointF& p : points)
        parts << QStringLiteral("(%1, %2)").arg(p.x()).arg(p.y());
    return parts.join(QLatin1Char(' '));
}

// The order counts as well as the positions: the same outline begun at another corner or run the
// other way round fails. QFAIL returns only from this helper, so the calling test goes on with its
// next line after a mismatch.
void compareVertices(const Points& actual, const Points& expected)
{
    // Comparing the sizes first also guards the loop, which indexes both lists with the same i.
    bool same = actual.size() == expected.size();
    for (int i = 0; same && i < actual.size(); ++i)
        same = nearRect(actual[i], expected[i]);
    if (!same)
        QFAIL(qPrintable(QStringLiteral("got %1, expected %2").arg(describe(actual), describe(expected))));
}

} // namespace

// Each test is a pair: Qt Test calls the function ending in _data once to fill a table, then runs
// its partner once for each row. The outlines come from static functions of CDDDrawer and the
// class has no members, so the tests can run in any order.
class TestOutlines : public QObject
{
    Q_OBJECT
private slots:
    // Shapes made of straight edges, in the rectangle (10, 20, 100, 50).
    void polygonal_data()
    {
        QTest::addColumn<QPainterPath>("path");
        QTest::addColumn<Points>("expected");
        // The rectangle spans x from 10 to 110 and y from 20 to 70. The expected corners use its
        // quarter marks, 10 + 100 / 4 = 35 and 85 across, 20 + 50 / 4 = 32.5 and 57.5 down, and
        // its centre (60, 45).
        const double x = 10, y = 20, w = 100, h = 50;
        QTest::newRow("rect") << CDDDrawer::PathRect(x, y, w, h)
                              << Points{{10, 20}, {110, 20}, {110, 70}, {10, 70}};
        // The last two arguments are an extent, not an end point: the line ends at (10 + 100, 20 +
        // 50) = (110, 70).
        QTest::newRow("line") << CDDDrawer::PathLine(x, y, w, h) << Points{{10, 20}, {110, 70}};
        QTest::newRow("hexagon") << CDDDrawer::PathHexagon(x, y, w, h)
                                 << Points{{35, 20}, {85, 20}, {110, 45}, {85, 70}, {35, 70}, {10, 45}};
        // Each cut is a quarter of its own side, 25 across and 12.5 down, so the octagon is
        // regular only in a square.
        QTest::newRow("octagon") << CDDDrawer::PathOctagon(x, y, w, h)
                                 << Points{{35, 20}, {85, 20}, {110, 32.5}, {110, 57.5},
                                           {85, 70}, {35, 70}, {10, 57.5},  {10, 32.5}};
        QTest::newRow("cross") << CDDDrawer::PathCross(x, y, w, h)
                               << Points{{35, 20},    {85, 20},   {85, 32.5}, {110, 32.5},
                                         {110, 57.5}, {85, 57.5}, {85, 70},   {35, 70},
                                         {35, 57.5},  {10, 57.5}, {10, 32.5}, {35, 32.5}};
        // The shaft takes the middle half of the height, 32.5 to 57.5, and the head the last
        // quarter of the width, 85 to 110.
        QTest::newRow("arrow") << CDDDrawer::PathArrow(x, y, w, h)
                               << Points{{10, 32.5}, {85, 32.5}, {85, 20},  {110, 45},
                                         {85, 70},   {85, 57.5}, {10, 57.5}};
        QTest::newRow("two-way arrow") << CDDDrawer::PathTwoWayArrow(x, y, w, h)
                                       << Points{{10, 45},  {35, 20}, {35, 32.5}, {85, 32.5}, {85, 20},
                                                 {110, 45}, {85, 70}, {85, 57.5}, {35, 57.5}, {35, 70}};
        // The factor shortens the bottom side only: 0.5 x 100 = 50, centred under the full top
        // side, so it runs from 35 to 85.
        QTest::newRow("trapezoid 0.5")
            << CDDDrawer::PathTrapezoid(x, y, w, h, 0.5) << Points{{10, 20}, {110, 20}, {85, 70}, {35, 70}};
        // With the last argument true, the kind picks the corner that holds the right angle: 0
        // bottom left, 1 bottom right, 2 top left, 3 top right.
        QTest::newRow("right triangle 0")
            << CDDDrawer::PathTriangle(x, y, w, h, 0, true) << Points{{10, 20}, {10, 70}, {110, 70}};
        QTest::newRow("right triangle 1")
            << CDDDrawer::PathTriangle(x, y, w, h, 1, true) << Points{{110, 20}, {110, 70}, {10, 70}};
        QTest::newRow("right triangle 2")
            << CDDDrawer::PathTriangle(x, y, w, h, 2, true) << Points{{110, 20}, {10, 70}, {10, 20}};
        QTest::newRow("right triangle 3")
            << CDDDrawer::PathTriangle(x, y, w, h, 3, true) << Points{{10, 20}, {110, 20}, {110, 70}};
        // With the last argument false, the kind picks the side the apex touches: 0 top, 1 bottom,
        // 2 left, 3 right. The apex comes first and lies in the middle of that side, here at x =
        // 10 + 100 / 2 = 60.
        QTest::newRow("triangle up") << CDDDrawer::PathTriangle(x, y, w, h, 0, false)
                                     << Points{{60, 20}, {10, 70}, {110, 70}};
        QTest::newRow("triangle down")
            << CDDDrawer::PathTriangle(x, y, w, h, 1, false) << Points{{60, 70}, {110, 20}, {10, 20}};
        QTest::newRow("triangle left")
            << CDDDrawer::PathTriangle(x, y, w, h, 2, false) << Points{{10, 45}, {110, 70}, {110, 20}};
        QTest::newRow("triangle right")
            << CDDDrawer::PathTriangle(x, y, w, h, 3, false) << Points{{110, 45}, {10, 20}, {10, 70}};
        // A kind outside 0 to 3 leaves a single point at the origin, not at the rectangle's corner
        // (10, 20).
        QTest::newRow("triangle kind 4 degenerate")
            << CDDDrawer::PathTriangle(x, y, w, h, 4, false) << Points{{0, 0}};
        // Four corners stand on the tip, as a diamond that touches the middle of each side, and
        // run clockwise on the screen from the top.
        QTest::newRow("square polygon n=4")
            << CDDDrawer::PathPolygon(0, 0, 100, 100, 0, 4) << Points{{50, 0}, {100, 50}, {50, 100}, {0, 50}};
    }
    void polygonal()
    {
        QFETCH(QPainterPath, path);
        QFETCH(Points, expected);
        compareVertices(vertices(path), expected);
        // QPainterPath starts out with the odd-even rule, so this holds only if each generator
        // sets the winding rule itself, even for the line and the degenerate triangle.
        QCOMPARE(path.fillRule(), Qt::WindingFill);
    }

    // Regular polygons sit on the oval of the rectangle, stretched horizontally.
    void polygonCorners_data()
    {
        QTest::addColumn<int>("n");
        QTest::addColumn<QPointF>("firstCorner");
        const double pi = std::numbers::pi;
        // Rectangle (0, 0, 200, 100): centre (100, 50), stretch 2.
        QTest::newRow("n=4") << 4 << QPointF(100, 0);
        QTest::newRow("n=5") << 5 << QPointF(100, 0);
        QTest::newRow("n=3") << 3 << QPointF(100, 0);
        // An even n of 6 or more is turned by half a step, pi/n, so that an edge and not a corner
        // is on top. For n = 6 the first corner is (100 + 100 x 0.5, 50 - 50 x 0.866), about (150,
        // 6.7).
        QTest::newRow("n=6 turned by pi/6")
            << 6 << QPointF(100 + 2 * 50 * std::sin(pi / 6), 50 - 50 * std::cos(pi / 6));
        // Half a step is 22.5 degrees here, which puts the first corner at about (138.27, 3.81).
        QTest::newRow("n=8 turned by pi/8")
            << 8 << QPointF(100 + 2 * 50 * std::sin(pi / 8), 50 - 50 * std::cos(pi / 8));
    }
    void polygonCorners()
    {
        QFETCH(int, n);
        QFETCH(QPointF, firstCorner);
        // The fifth argument is 0.3 in each row, yet the expected corners do not depend on it.
        const Points corners = vertices(CDDDrawer::PathPolygon(0, 0, 200, 100, 0.3, n));
        QCOMPARE(corners.size(), n);
        QVERIFY2(nearRect(corners.first(), firstCorner, 1e-9), qPrintable(describe(corners)));
        for (const QPointF& p : corners) {
            // Halving dx undoes the stretch of 2, after which each corner must lie on a circle of
            // radius 50. The first corner for n = 6 gives dx = 25 and dy = -43.3, and their
            // hypotenuse is 50.
            const double dx = (p.x() - 100) / 2, dy = p.y() - 50;
            QVERIFY(std::abs(std::hypot(dx, dy) - 50) < 1e-9);
        }
        // The last corner is the neighbour of the first only because vertices() dropped the
        // closing duplicate; with it the comparison would be of a point with itself. For n = 6 the
        // two are about (150, 6.7) and (50, 6.7). Odd n and n = 4 have a corner on top and are
        // left out.
        if (n % 2 == 0 && n >= 6) {
            // The edge through the first corner and its neighbour lies flat at the top.
            QVERIFY(std::abs(corners.last().y() - corners.first().y()) < 1e-9);
            // A level edge could also be the bottom one, so the first corner is compared with the
            // smallest y of them all.
            double top = 1e9;
            for (const QPointF& p : corners)
                top = std::min(top, p.y());
            QVERIFY(std::abs(corners.first().y() - top) < 1e-9);
        }
    }

    void star_data()
    {
        QTest::addColumn<double>("k");
        QTest::addColumn<double>("innerRadius");
        // The inner radius is k times the outer one: 0.5 x 50 = 25.
        QTest::newRow("k=0.5") << 0.5 << 25.0;
        // A k of 0 does not collapse the star into its centre: the inner corners stay at 0.25,
        // which is 0.005 of the outer radius 50, so there are still ten separate corners.
        QTest::newRow("k=0 keeps inner corners") << 0.0 << 0.25;
    }
    void star()
    {
        QFETCH(double, k);
        QFETCH(double, innerRadius);
        // Square (0, 0, 100, 100), five points.
        const QPainterPath path = CDDDrawer::PathStar(0, 0, 100, 100, k, 5);
        const Points corners = vertices(path);
        QCOMPARE(corners.size(), 10);
        QVERIFY(nearRect(corners[0], {50, 0}));
        // Outer and inner corners alternate from the top, so even indices lie at radius 50 and odd
        // ones at the inner radius.
        for (int i = 0; i < 10; ++i) {
            const double r = std::hypot(corners[i].x() - 50, corners[i].y() - 50);
            QVERIFY2(std::abs(r - (i % 2 ? innerRadius : 50.0)) < 1e-9, qPrintable(QString::number(i)));
        }
        // The inner corner follows the outer one at pi/5 clockwise.
        const double a = std::atan2(corners[1].y() - 50, corners[1].x() - 50);
        // With y pointing down, -pi/2 is straight up and a growing angle turns clockwise. The
        // first inner corner is therefore at -90 + 36 = -54 degrees, halfway to the next outer
        // corner, which is 72 degrees on.
        QVERIFY(std::abs(a - (-std::numbers::pi / 2 + std::numbers::pi / 5)) < 1e-9);
        QVERIFY(path.contains(QPointF(50, 50)));
    }

    void circleAndRing_data()
    {
        QTest::addColumn<double>("ratio");
        QTest::addColumn<int>("fillRule");
        QTest::addColumn<double>("innerWidth");
        QTest::newRow("plain oval") << 0.0 << int(Qt::WindingFill) << 0.0;
        QTest::newRow("donut 0.5") << 0.5 << int(Qt::OddEvenFill) << 100.0;
        // A ratio of 1 would make both ovals equal and leave nothing to fill. The hole stops at a
        // width of 199, which leaves a band of (200 - 199) / 2 = 0.5 on the left and on the right.
        QTest::newRow("ratio 1 is a thin ring") << 1.0 << int(Qt::OddEvenFill) << 199.0;
    }
    void circleAndRing()
    {
        QFETCH(double, ratio);
        QFETCH(int, fillRule);
        QFETCH(double, innerWidth);
        const QPainterPath path = CDDDrawer::PathCircle(0, 0, 200, 100, ratio);
        QCOMPARE(int(path.fillRule()), fillRule);
        const QList<QPolygonF> subpaths = path.toSubpathPolygons();
        // The hole is a second subpath that follows the outer oval. A ratio of 0 must leave it out
        // altogether, not add an empty one.
        QCOMPARE(subpaths.size(), ratio == 0.0 ? 1 : 2);
        QCOMPARE(subpaths[0].boundingRect(), QRectF(0, 0, 200, 100));
        if (ratio != 0.0) {
            const QRectF inner = subpaths[1].boundingRect();
            QVERIFY(std::abs(inner.width() - innerWidth) < 1e-9);
            QVERIFY(std::abs(inner.center().x() - 100) < 1e-9 && std::abs(inner.center().y() - 50) < 1e-9);
        }
        // Under the odd-even rule the centre of a ring lies within two outlines and so stays
        // unfilled; the plain oval has one outline and fills it.
        QCOMPARE(path.contains(QPointF(100, 50)), ratio == 0.0);
        // x = 0.3 lies within the narrowest band, 0 to 0.5 at ratio 1, so one point serves all
        // three rows.
        QVERIFY(path.contains(QPointF(0.3, 50))); // inside the ring's band
    }

    void roundedRectangle()
    {
        const QPainterPath path = CDDDrawer::PathRoundedRectangle(0, 0, 100, 50, 0.5);
        // r = 50 x 0.5 x 0.5 = 12.5; starts on the left edge above the lower corner.
        QVERIFY(nearRect(QPointF(path.elementAt(0).x, path.elementAt(0).y), {0, 37.5}));
        QVERIFY(nearRect(path.boundingRect().topLeft(), {0, 0}, 1e-9));
        QVERIFY(nearRect(path.boundingRect().bottomRight(), {100, 50}, 1e-9));
        // The corner's arc is centred at (12.5, 12.5). From there (1, 1) is 11.5 x 1.414, about
        // 16.3, away, more than the radius 12.5, so it is cut off. (99, 49) is its mirror image.
        QVERIFY(!path.contains(QPointF(1, 1)));
        QVERIFY(!path.contains(QPointF(99, 49)));
        QVERIFY(path.contains(QPointF(12.5, 1)));
        // A radius of 0 gives square corners, so even a point half a unit from the corner is
        // filled.
        QVERIFY(CDDDrawer::PathRoundedRectangle(0, 0, 100, 50, 0).contains(QPointF(0.5, 0.5)));
    }

    // Crescent of fullness k: inside and outside points in the rectangle (0, 0, 100, 100).
    void moon_data()
    {
        QTest::addColumn<double>("k");
        QTest::addColumn<QPointF>("point");
        QTest::addColumn<bool>("inside");
        // Below 0.1 the fullness no longer shapes a crescent: the outline is a half disc, filled
        // close to the right edge.
        QTest::newRow("half disc below 0.1, right") << 0.05 << QPointF(90, 50) << true;
        QTest::newRow("half disc below 0.1, corner") << 0.05 << QPointF(5, 5) << false;
        // At mid height the crescent of 0.5 is filled at x = 30 and hollow at x = 60, so its inner
        // edge crosses between them. A larger k moves that edge left: at 1 the hollow has already
        // begun at x = 10, and only a sliver at the left edge is filled.
        QTest::newRow("crescent 0.5 hollow") << 0.5 << QPointF(60, 50) << false;
        QTest::newRow("crescent 0.5 horn") << 0.5 << QPointF(30, 50) << true;
        QTest::newRow("1 is the thinnest crescent, hollow") << 1.0 << QPointF(10, 50) << false;
        QTest::newRow("1 is the thinnest crescent, edge") << 1.0 << QPointF(0.02, 50) << true;
    }
    void moon()
    {
        QFETCH(double, k);
        QFETCH(QPointF, point);
        QFETCH(bool, inside);
        const QPainterPath path = CDDDrawer::PathMoon(0, 0, 100, 100, k);
        QCOMPARE(path.contains(point), inside);
        // The half disc starts at the bottom of the right edge of the rectangle.
        QVERIFY(nearRect(QPointF(path.elementAt(0).x, path.elementAt(0).y), {100, 100}, 1e-9));
    }

    void cloudCalloutWave()
    {
        // Cloud in (10, 20, 200, 100): the working square is stretched by 2 in x.
        const QPainterPath cloud = CDDDrawer::PathCloud(10, 20, 200, 100);
        // The start is worked out in a square of side 100 and then stretched: 0.5 - 1.732 / 8 =
        // 0.2835, times 100 and times 2 gives 56.7, so x is about 66.7. The height is not
        // stretched, so y is 32.5.
        QVERIFY(nearRect(QPointF(cloud.elementAt(0).x, cloud.elementAt(0).y),
                         {10 + 2 * (0.5 - std::sqrt(3.0) / 8) * 100, 20 + 12.5}, 1e-9));
        QVERIFY(std::abs(cloud.boundingRect().top() - 20) < 0.01);
        QVERIFY(std::abs(cloud.boundingRect().right() - 210) < 0.01);
        QVERIFY(cloud.contains(QPointF(110, 30)));

        const QPainterPath callout = CDDDrawer::PathCallout(10, 20, 200, 100);
        QVERIFY(std::abs(callout.boundingRect().left() - 10) < 0.01);
        QVERIFY(std::abs(callout.boundingRect().bottom() - 120) < 0.01);
        // vertices() lists only points reached by a move or a line, so finding the tip here also
        // shows that the tail is not drawn as a curve ending there.
        QVERIFY(vertices(callout).contains(QPointF(10, 120))); // the tail's tip
        QVERIFY(callout.contains(QPointF(110, 70)));
        // This point is 4 units in from the tip along both axes, so it tests the filling of the
        // tail and not of the bubble.
        QVERIFY(callout.contains(QPointF(14, 116)));

        const QPainterPath wave = CDDDrawer::PathWave(0, 0, 100, 100);
        // These are raw path elements, so control points of the curves are among them: (35, -24.5)
        // and (65, 44) bend the top edge, (65, 124.5) and (35, 56) the bottom one. They may lie
        // outside the rectangle; the top curve itself rises only to about y = 0. The outline is
        // symmetric about (50, 50), so (35, -24.5) is paired with (65, 124.5).
        const Points expected{{0, 9.9},    {35, -24.5}, {65, 44},  {100, 9.9}, {100, 90.1},
                              {65, 124.5}, {35, 56},    {0, 90.1}, {0, 9.9}};
        // The path may hold further elements after these nine, but fewer would let elementAt() run
        // past its end.
        QVERIFY(wave.elementCount() >= expected.size());
        for (int i = 0; i < expected.size(); ++i)
            QVERIFY2(nearRect(QPointF(wave.elementAt(i).x, wave.elementAt(i).y), expected[i], 1e-9),
                     qPrintable(QString::number(i)));
    }

    void cornerPieces_data()
    {
        QTest::addColumn<int>("corner");
        QTest::addColumn<QPointF>("in");
        QTest::addColumn<QPointF>("out");
        // Corners are numbered counter-clockwise on the screen from the top left. The point (8, 8)
        // still lies within the 10 by 10 square at the corner, so a piece that filled the whole
        // square would fail.
        QTest::newRow("0 top left") << 0 << QPointF(1, 1) << QPointF(8, 8);
        QTest::newRow("1 bottom left") << 1 << QPointF(1, 49) << QPointF(8, 42);
        QTest::newRow("2 bottom right") << 2 << QPointF(99, 49) << QPointF(92, 42);
        QTest::newRow("3 top right") << 3 << QPointF(99, 1) << QPointF(92, 8);
    }
    void cornerPieces()
    {
        QFETCH(int, corner);
        QFETCH(QPointF, in);
        QFETCH(QPointF, out);
        const QPainterPath path = CDDDrawer::PathArcWithPoints(0, 0, 100, 50, 10, corner);
        QVERIFY(path.contains(in));
        QVERIFY(!path.contains(out));
        // The piece may not reach beyond its radius of 10 in either direction; the small slack
        // takes up rounding.
        QVERIFY(path.boundingRect().width() <= 10 + 1e-9 && path.boundingRect().height() <= 10 + 1e-9);
    }

    void discSegments_data()
    {
        QTest::addColumn<bool>("facingLeft");
        QTest::addColumn<QPointF>("beyondArc");
        QTest::addColumn<QPointF>("otherSide");
        // Both points are inside the clipping rectangle and outside the disc: (150, 20) is about
        // 98 from the centre and (10, 20) about 64. Only the side the region faces tells them
        // apart, so the left row swaps them.
        QTest::newRow("right") << false << QPointF(150, 20) << QPointF(10, 20);
        QTest::newRow("left") << true << QPointF(10, 20) << QPointF(150, 20);
    }
    void discSegments()
    {
        QFETCH(bool, facingLeft);
        QFETCH(QPointF, beyondArc);
        QFETCH(QPointF, otherSide);
        // Disc of radius 50 about (60, 60) inside the rectangle (0, 0, 200, 200).
        const QPainterPath region =
            CDDDrawer::PathArcWithCentre(60, 60, 100, 100, 50, facingLeft, false, QRectF(0, 0, 200, 200));
        QVERIFY(region.contains(beyondArc));
        QVERIFY(!region.contains(otherSide));
        // The point is 30 from the centre on the side the region faces, well within the radius of
        // 50, so the disc itself must be left out.
        QVERIFY(!region.contains(QPointF(facingLeft ? 30 : 90, 60))); // inside the disc
        QCOMPARE(region.fillRule(), Qt::WindingFill);

        // A larger radius than half the box gives a flatter segment: alpha = asin(half / R).
        const QPainterPath legs = CDDDrawer::PathJustArcWithCentre(60, 60, 100, 60, 60, facingLeft);
        // Two moves mean two separate subpaths, so the arc is not joined to the straight lines.
        int moves = 0;
        for (int i = 0; i < legs.elementCount(); ++i)
            moves += legs.elementAt(i).isMoveTo();
        QCOMPARE(moves, 2);
        // The arc starts at angle base - alpha: above the centre facing right, below it facing left.
        const double ex = 60 + (facingLeft ? -1 : 1) * 60 * std::cos(std::asin(30.0 / 60));
        // Half the height over the radius is 30 / 60, so alpha is 30 degrees and the arc starts 60
        // x 0.866 = 51.96 to the side of the centre: at x of about 111.96 facing right and 8.04
        // facing left.
        QVERIFY(nearRect(QPointF(legs.elementAt(0).x, legs.elementAt(0).y), {ex, facingLeft ? 90.0 : 30.0},
                         1e-9));
        const Points v = vertices(legs);
        // The straight lines reach the points half the height, 30, below and above the centre,
        // level with the ends of the arc.
        QVERIFY(v.contains(QPointF(60, 90)));
        QVERIFY(v.contains(QPointF(60, 30)));
        QVERIFY(std::abs(legs.boundingRect().height() - 60) < 1e-6);
    }

    // Sizes read from a document can be anything: numbers that give no finite
    // arc give no outline (and no point Qt would have to refuse), never an
    // arc of a non-finite number of pieces.
    void nonFiniteSegmentsDrawNothing_data()
    {
        QTest::addColumn<double>("w");
        QTest::addColumn<double>("h");
        QTest::addColumn<double>("r");
        const double nan = std::numeric_limits<double>::quiet_NaN();
        const double inf = std::numeric_limits<double>::infinity();
        // Height and radius are ordinary numbers here, so the width alone has to stop the outline.
        QTest::newRow("NaN width") << nan << 100.0 << 50.0;
        QTest::newRow("infinite box") << inf << inf << 50.0;
        QTest::newRow("infinite radius") << 100.0 << 100.0 << inf;
    }
    void nonFiniteSegmentsDrawNothing()
    {
        QFETCH(double, w);
        QFETCH(double, h);
        QFETCH(double, r);
        // The pattern matches any message with text in it, so a warning from Qt about a refused
        // point fails the test even if the path ends up empty. It has to be set before the first
        // call.
        QTest::failOnWarning(QRegularExpression(QStringLiteral(".")));
        for (bool facingLeft : {false, true}) {
            // isEmpty() is also true for a path that holds nothing but one move, so a lone
            // starting point would pass.
            QVERIFY(CDDDrawer::PathArcWithCentre(60, 60, w, h, r, facingLeft, false, QRectF(0, 0, 200, 200))
                        .isEmpty());
            QVERIFY(CDDDrawer::PathJustArcWithCentre(60, 60, w, h, r, facingLeft).isEmpty());
        }
    }
};

// The class with Q_OBJECT is defined in a source file, so its moc output has to be included here,
// below the definition.
SW_TEST(TestOutlines)
#include "tst_outlines.moc"
