// The routines that cut a line of text around wrap outlines: crossings,
// distances, the flattened outlines they walk and the two limits of a line.
#include "TestSupport.h"
#include "WrapCases.h"
#include "WrapShapes.h"

#include "text/FlattenedOutline.h"
#include "text/WrappingGeometry.h"

#include <cmath>
#include <numbers>
#include <vector>

using namespace sw::test;

namespace {

// Checks the geometry that limits a line of text beside wrap outlines, from the small routines up
// to the two limits themselves. Points and painter paths from the rows are converted to the float
// points and flattened outlines the routines take. The early tests cover crossings, distances and
// containment on their own; the last one builds a list of outlines with modes, places a line at an
// angle and asks for its start and its width. Expected values are worked out by hand from the
// shapes, with a tolerance where slopes, turning or flattened curves make them inexact.
WrapPoint pt(const QPointF& p)
{
    return {float(p.x()), float(p.y())};
}

// The flattened shapes must outlive the spans handed to the routines.
struct Walked
{
    explicit Walked(const Outlines& outlines)
    {
        // The list keeps the address of each shape as it is added. Without the reserve, a growing
        // vector would move the shapes and leave the earlier addresses dangling.
        shapes.reserve(outlines.size());
        for (const Outline& outline : outlines) {
            shapes.emplace_back(outline.path);
            list.push_back({&shapes.back(), outline.mode});
        }
    }
    // The list points into this vector, so the two belong together: a copy of the struct would
    // still point at the shapes of the one it was copied from.
    std::vector<FlattenedOutline> shapes;
    std::vector<WrapOutline> list;
};

} // namespace

class TestWrappingGeometry : public QObject
{
    Q_OBJECT
private slots:
    void segmentsMeet_data()
    {
        QTest::addColumn<QPointF>("a");
        QTest::addColumn<QPointF>("b");
        QTest::addColumn<QPointF>("c");
        QTest::addColumn<QPointF>("d");
        QTest::addColumn<bool>("meet");
        QTest::newRow("crossing") << QPointF(0, 0) << QPointF(10, 10) << QPointF(0, 10) << QPointF(10, 0)
                                  << true;
        QTest::newRow("apart") << QPointF(0, 0) << QPointF(1, 1) << QPointF(5, 0) << QPointF(6, -1) << false;
        // The endless lines would cross at (5, 5), but a-b stops at (4, 4).
        QTest::newRow("lines cross beyond a-b")
            << QPointF(0, 0) << QPointF(4, 4) << QPointF(0, 10) << QPointF(10, 0) << false;
        // End points belong to the segments, so touching counts as meeting.
        QTest::newRow("shared end point")
            << QPointF(0, 0) << QPointF(10, 0) << QPointF(10, 0) << QPointF(10, 10) << true;
        QTest::newRow("end on the other's middle")
            << QPointF(0, 0) << QPointF(10, 0) << QPointF(5, 0) << QPointF(5, 10) << true;
        // A vertical segment has no finite slope, so these rows cover the case that a slope
        // formula cannot handle.
        QTest::newRow("vertical a-b across")
            << QPointF(5, -5) << QPointF(5, 5) << QPointF(0, 0) << QPointF(10, 0) << true;
        QTest::newRow("vertical a-b above")
            << QPointF(5, 1) << QPointF(5, 5) << QPointF(0, 0) << QPointF(10, 0) << false;
        // The end (10, 0) of a-b lies on c-d, which runs from 5 to 20, and that is enough.
        QTest::newRow("collinear, overlapping")
            << QPointF(0, 0) << QPointF(10, 0) << QPointF(5, 0) << QPointF(20, 0) << true;
        QTest::newRow("collinear, a-b inside c-d")
            << QPointF(2, 0) << QPointF(3, 0) << QPointF(0, 0) << QPointF(10, 0) << true;
        // Only a-b's ends are tried on c-d.
        QTest::newRow("collinear, c-d inside a-b")
            << QPointF(0, 0) << QPointF(10, 0) << QPointF(2, 0) << QPointF(3, 0) << false;
        QTest::newRow("parallel") << QPointF(0, 0) << QPointF(10, 0) << QPointF(0, 1) << QPointF(10, 1)
                                  << false;
        // The vertical form of the same one-sided rule: the ends of a-b, at 0 and 10, both miss
        // c-d, which runs from 2 to 3. With the pairs swapped, as in the next row, the answer is
        // true.
        QTest::newRow("vertical, c-d strictly inside a-b")
            << QPointF(0, 0) << QPointF(0, 10) << QPointF(0, 2) << QPointF(0, 3) << false;
        QTest::newRow("vertical, a-b strictly inside c-d")
            << QPointF(0, 2) << QPointF(0, 3) << QPointF(0, 0) << QPointF(0, 10) << true;
        QTest::newRow("vertical, side by side")
            << QPointF(0, 0) << QPointF(0, 10) << QPointF(1, 0) << QPointF(1, 10) << false;
    }
    void segmentsMeet()
    {
        QFETCH(QPointF, a);
        QFETCH(QPointF, b);
        QFETCH(QPointF, c);
        QFETCH(QPointF, d);
        QFETCH(bool, meet);
        // The order of the two pairs matters for collinear segments, so a caller must not swap
        // them freely.
        QCOMPARE(areLinesIntersected(pt(a), pt(b), pt(c), pt(d)), meet);
    }

    void linesCross_data()
    {
        QTest::addColumn<QPointF>("a1");
        QTest::addColumn<QPointF>("a2");
        QTest::addColumn<QPointF>("b1");
        QTest::addColumn<QPointF>("b2");
        QTest::addColumn<bool>("cross");
        QTest::addColumn<QPointF>("point");
        QTest::newRow("two sloped") << QPointF(0, 0) << QPointF(10, 10) << QPointF(0, 10) << QPointF(10, 0)
                                    << true << QPointF(5, 5);
        // The points only define endless lines: the crossing at (3, 3) lies beyond the first pair,
        // which ends at y = 1.
        QTest::newRow("vertical and sloped")
            << QPointF(3, -1) << QPointF(3, 1) << QPointF(0, 0) << QPointF(10, 10) << true << QPointF(3, 3);
        QTest::newRow("sloped and vertical")
            << QPointF(0, 0) << QPointF(10, 20) << QPointF(4, 0) << QPointF(4, 1) << true << QPointF(4, 8);
        QTest::newRow("two vertical")
            << QPointF(0, 0) << QPointF(0, 1) << QPointF(2, 0) << QPointF(2, 1) << false << QPointF();
        // Nearly parallel lines count as having no crossing. A slope difference of 1 / 1000 is
        // still refused, while 2 / 1000 in the next row is accepted.
        QTest::newRow("slopes 0.001 apart")
            << QPointF(0, 0) << QPointF(1000, 0) << QPointF(0, 5) << QPointF(1000, 6) << false << QPointF();
        // The second line is y = 5 + 0.002x, which reaches 0 at x = -2500, far outside both pairs
        // of points.
        QTest::newRow("slopes 0.002 apart") << QPointF(0, 0) << QPointF(1000, 0) << QPointF(0, 5)
                                            << QPointF(1000, 7) << true << QPointF(-2500, 0);
    }
    void linesCross()
    {
        QFETCH(QPointF, a1);
        QFETCH(QPointF, a2);
        QFETCH(QPointF, b1);
        QFETCH(QPointF, b2);
        QFETCH(bool, cross);
        QFETCH(QPointF, point);
        // A value that no row expects, so that a refused crossing can be seen to leave the output
        // untouched.
        WrapPoint out{-7, -7};
        QCOMPARE(getLinesCrossPoint(&out, pt(a1), pt(a2), pt(b1), pt(b2)), cross);
        if (cross)
            QCOMPARE(QPointF(out.x, out.y), point);
        else
            QCOMPARE(out, (WrapPoint{-7, -7}));
    }

    void distances_data()
    {
        QTest::addColumn<QPointF>("p");
        QTest::addColumn<QPointF>("a");
        QTest::addColumn<QPointF>("b");
        QTest::addColumn<double>("distance");
        QTest::newRow("on the line") << QPointF(4, 4) << QPointF(0, 0) << QPointF(2, 2) << 0.0;
        // The distance is to the endless line through a and b, not to the nearest end, which would
        // be 7 away.
        QTest::newRow("beyond the segment, on its line")
            << QPointF(9, 0) << QPointF(0, 0) << QPointF(2, 0) << 0.0;
        QTest::newRow("above a horizontal") << QPointF(1, -5) << QPointF(0, 0) << QPointF(2, 0) << 5.0;
        QTest::newRow("beside a vertical") << QPointF(-3, 50) << QPointF(0, 0) << QPointF(0, 200) << 3.0;
        QTest::newRow("off a diagonal") << QPointF(0, 2) << QPointF(0, 0) << QPointF(2, 2) << std::sqrt(2.0);
    }
    void distances()
    {
        QFETCH(QPointF, p);
        QFETCH(QPointF, a);
        QFETCH(QPointF, b);
        QFETCH(double, distance);
        // An absolute tolerance, since some rows expect 0, where a relative comparison would allow
        // no rounding at all.
        QVERIFY(qAbs(distBetweenPointAndLine(pt(p), pt(a), pt(b)) - distance) < 1e-6);
    }

    void pointDistance()
    {
        QCOMPARE(getDistance({0, 0}, {3, 4}), 5.0);
        QCOMPARE(getDistance({1, 1}, {1, 1}), 0.0);
    }

    void modesGoBackToAutomatic()
    {
        // The outlines are null because only the modes are changed; the routine must not look at
        // the shapes.
        std::vector<WrapOutline> outlines{{nullptr, kLeftOnly}, {nullptr, kRightOnly}, {nullptr, kNoBeside}};
        setMostSpaceWrapForPaths(outlines);
        for (const WrapOutline& outline : outlines)
            QCOMPARE(outline.mode, WrapOutline::kLargerSide);
    }

    // Containment follows the fill rule; subpaths stay apart.
    void flattenedOutlines_data()
    {
        QTest::addColumn<QPainterPath>("path");
        QTest::addColumn<QPointF>("point");
        QTest::addColumn<bool>("inside");
        const QPainterPath ring = ringOutline(QPointF(0, 0), 100, 60);
        QTest::newRow("rectangle, inside") << rectOutline(0, 0, 10, 10) << QPointF(5, 5) << true;
        QTest::newRow("rectangle, outside") << rectOutline(0, 0, 10, 10) << QPointF(15, 5) << false;
        // Inside the bounding box but outside the curve: (45/50)² + (18/20)² = 1.62, which is more
        // than 1. A test of the bounds alone would get this wrong.
        QTest::newRow("ellipse, in its box's corner")
            << ellipseOutline(QPointF(0, 0), 50, 20) << QPointF(45, 18) << false;
        QTest::newRow("ring, its body") << ring << QPointF(80, 0) << true;
        QTest::newRow("ring, its hole (even-odd)") << ring << QPointF(0, 0) << false;
        // Both circles run the same way, so the middle is wound twice, and any count but zero is
        // inside under this rule.
        QTest::newRow("ring, its hole (winding, both circles one way)")
            << ringOutline(QPointF(0, 0), 100, 60, Qt::WindingFill) << QPointF(0, 0) << true;
        QTest::newRow("star, its middle") << starOutline(QPointF(0, 0), 50, 20, 5) << QPointF(0, 0) << true;
        QTest::newRow("star, in an arm") << starOutline(QPointF(0, 0), 50, 20, 5) << QPointF(0, -40) << true;
        // About 39 from the centre, so within the outer radius of 50, but in the notch between two
        // arms.
        QTest::newRow("star, beside an arm")
            << starOutline(QPointF(0, 0), 50, 20, 5) << QPointF(25, -30) << false;
    }
    void flattenedOutlines()
    {
        QFETCH(QPainterPath, path);
        QFETCH(QPointF, point);
        QFETCH(bool, inside);
        QCOMPARE(FlattenedOutline(path).contains(pt(point)), inside);
    }

    void subpathsCloseOnTheirOwnStart()
    {
        QPainterPath path = rectOutline(0, 0, 10, 10);
        path.addRect(20, 0, 10, 10);
        const FlattenedOutline flat(path);
        // Has to hold before the loop asks for the second subpath; a failure ends the test here.
        QCOMPARE(flat.subpathCount(), 2);
        for (int i = 0; i < 2; ++i) {
            const auto points = flat.subpath(i);
            // Four corners and the first one repeated, so that walking neighbouring points also
            // covers the closing edge.
            QCOMPARE(points.size(), size_t(5));
            QCOMPARE(points.front(), points.back());
        }
        QCOMPARE(flat.subpath(1).front(), (WrapPoint{20, 0}));
        // The bounds cover both rectangles together with the gap from 10 to 20 between them.
        QCOMPARE(flat.bounds(), QRectF(0, 0, 30, 10));
    }

    // Where a line (0, 0, 300, 14) may start and how wide it may be from its
    // own start, with the corners turned by the angle about (150, 100).
    void lineLimits_data()
    {
        QTest::addColumn<Outlines>("outlines");
        QTest::addColumn<double>("angle");
        QTest::addColumn<double>("left");
        QTest::addColumn<double>("width");
        // 0 where the edges give exact values, 1e-3 for sloped or turned edges, and 0.5 where a
        // flattened circle is crossed.
        QTest::addColumn<double>("tolerance");
        const double blocked = kBlockedLineStart;
        const double turn = kPi / 6;
        const QPointF centre(150, 100);
        // The top-left corner turned: the start of an empty list.
        const double turnedLeft = 150 - 150 * std::cos(turn) + 100 * std::sin(turn);

        QTest::newRow("no outlines") << Outlines{} << 0.0 << 0.0 << 300.0 << 0.0;
        // The corner (0, 0) turned by 30 degrees about (150, 100) has x = 150 - 129.9 + 50, about
        // 70.1.
        QTest::newRow("no outlines, turned") << Outlines{} << turn << turnedLeft << 300.0 << 1e-3;
        // Text may go only to the right of the outline, so the start moves to its right edge at
        // 60. The width limit is separate and stays 300.
        QTest::newRow("mode 1 at the left end")
            << Outlines{{rectOutline(-50, -50, 110, 100), kRightOnly}} << 0.0 << 60.0 << 300.0 << 0.0;
        // The outline covers 250 to 350 and the line ends at 300, so nothing is left on its right
        // and the start is reported as blocked.
        QTest::newRow("mode 1 over the right end")
            << Outlines{{rectOutline(250, -50, 100, 100), kRightOnly}} << 0.0 << blocked << 300.0 << 0.0;
        // Text may go only to the left, but the outline already covers the line's start, so the
        // width is 0 while the start stays put.
        QTest::newRow("mode 0 over the left end")
            << Outlines{{rectOutline(-50, -50, 100, 100), kLeftOnly}} << 0.0 << 0.0 << 0.0 << 0.0;
        QTest::newRow("mode 0 at the right")
            << Outlines{{rectOutline(200, -50, 150, 100), kLeftOnly}} << 0.0 << 0.0 << 200.0 << 0.0;
        // This mode allows no text on either side, so both limits close: the start is blocked and
        // the width is 0.
        QTest::newRow("mode 2 from top to bottom")
            << Outlines{{rectOutline(100, -50, 50, 100), kNoBeside}} << 0.0 << blocked << 0.0 << 0.0;
        QTest::newRow("mode 2 dipping into the line")
            << Outlines{{polygonOutline({{100, -50}, {150, -50}, {125, 5}}), kNoBeside}} << 0.0 << blocked
            << 0.0 << 0.0;
        // The outline ends at y = -10, above the line, and so takes no room from it.
        QTest::newRow("mode 2 above the line")
            << Outlines{{rectOutline(100, -50, 50, 40), kNoBeside}} << 0.0 << 0.0 << 300.0 << 0.0;
        // The outline covers the whole line, yet both limits stay open: an outline still in this
        // mode has no effect in these routines.
        QTest::newRow("mode 4 is not walked")
            << Outlines{{rectOutline(-50, -50, 400, 100), WrapOutline::kLargerSide}} << 0.0 << 0.0 << 300.0
            << 0.0;
        // The edge is at x = 16.67 on the line's top and at 7.33 on its bottom. The larger one
        // counts, or the text's upper corner would run into the shape.
        QTest::newRow("sloped edge: its top crossing")
            << Outlines{{polygonOutline({{-50, -50}, {50, -50}, {-50, 100}}), kRightOnly}} << 0.0
            << 50 - 50.0 / 1.5 << 300.0 << 1e-3;
        // Here the smaller crossing counts: 296.67 at the top, 287.33 at the bottom.
        QTest::newRow("sloped edge, mode 0: its bottom crossing")
            << Outlines{{polygonOutline({{330, -50}, {330, 100}, {230, 100}}), kLeftOnly}} << 0.0 << 0.0
            << 330 - 64 / 1.5 << 1e-3;
        // The point farthest along the line wins, not the one farthest from a corner.
        QTest::newRow("ranked along the line")
            << Outlines{{polygonOutline({{-50, -50}, {10, -50}, {10, 1}, {3, 13}, {-50, 13}}), kRightOnly}}
            << 0.0 << 10.0 << 300.0 << 0.0;
        // With the next row this shows that the order of the outlines does not matter: 80 wins
        // over 40 either way.
        QTest::newRow("two mode-1 outlines, the farther first")
            << Outlines{{rectOutline(-50, -50, 130, 100), kRightOnly},
                        {rectOutline(-50, -50, 90, 100), kRightOnly}}
            << 0.0 << 80.0 << 300.0 << 0.0;
        QTest::newRow("two mode-1 outlines, the farther last")
            << Outlines{{rectOutline(-50, -50, 90, 100), kRightOnly},
                        {rectOutline(-50, -50, 130, 100), kRightOnly}}
            << 0.0 << 80.0 << 300.0 << 0.0;
        // The width of 220 is counted from the line's own start at 0, not from the limit at 50, so
        // 170 remains between the outlines.
        QTest::newRow("mode 1 and mode 0") << Outlines{{rectOutline(-50, -50, 100, 100), kRightOnly},
                                                       {rectOutline(220, -50, 100, 100), kLeftOnly}}
                                           << 0.0 << 50.0 << 220.0 << 0.0;
        QPainterPath twoParts = rectOutline(-50, -50, 70, 100);
        twoParts.addRect(400, -50, 50, 100);
        // The second part lies beyond the line's end. Closing it on the first part's start would
        // draw an edge back across the line and change the limits.
        QTest::newRow("a second subpath closes on its own start")
            << Outlines{{twoParts, kRightOnly}} << 0.0 << 20.0 << 300.0 << 0.0;
        // Flattened circles: the crossing lies a little inside the true circle.
        const double holeEdge = std::sqrt(60.0 * 60.0 - 7.0 * 7.0);
        // The line's top and bottom are each 7 from the centre's height, so both meet the hole's
        // edge at sqrt(60² - 7²), about 59.58.
        QTest::newRow("ring, the line starting in its hole")
            << Outlines{{ringOutline(QPointF(0, 7), 100, 60), kLeftOnly}} << 0.0 << 0.0 << holeEdge << 0.5;
        // With the hole filled, the same line starts inside the outline and has no room to its
        // left.
        QTest::newRow("ring with a filled hole")
            << Outlines{{ringOutline(QPointF(0, 7), 100, 60, Qt::WindingFill), kLeftOnly}} << 0.0 << 0.0
            << 0.0 << 0.0;
        // Line and outlines turn together, so the limits are those of the level case, measured
        // along the line: 60 and 220. The empty list above gives the turned corner's x instead.
        QTest::newRow("turned line and outlines")
            << Outlines{{turnedOutline(rectOutline(-50, -50, 110, 100), turn, centre), kRightOnly},
                        {turnedOutline(rectOutline(220, -50, 150, 100), turn, centre), kLeftOnly}}
            << turn << 60.0 << 220.0 << 1e-3;
    }
    void lineLimits()
    {
        QFETCH(Outlines, outlines);
        QFETCH(double, angle);
        QFETCH(double, left);
        QFETCH(double, width);
        QFETCH(double, tolerance);
        // Has to live until both limits are taken, since the list refers to its flattened shapes.
        const Walked walked(outlines);
        const WrapLine line = WrapLine::fromRect(QRectF(0, 0, 300, 14), QPointF(150, 100), angle);
        const double start = getLeftProposedOriginLimitX(walked.list, line);
        // The comparison must allow equality, or the rows with a tolerance of 0 could never pass.
        QVERIFY2(qAbs(start - left) <= tolerance, qPrintable(QString::number(start, 'f', 6)));
        // Takes the original 0 and 300, not the start just found, so the two limits are checked
        // independently.
        const double size = getProposedSizeLimitX(0, 300, walked.list, line);
        QVERIFY2(qAbs(size - width) <= tolerance, qPrintable(QString::number(size, 'f', 6)));
    }
};

SW_TEST(TestWrappingGeometry)
#include "tst_wrappinggeometry.moc"
