// Turning points, points near segments, crossing segments, size classes and
// one-sided wrapping outlines.
#include "TestSupport.h"
#include "base/GeometryUtils.h"

#include <QPainterPath>
#include <QPolygonF>
#include <QRectF>
#include <QTransform>
#include <numbers>

namespace {

constexpr double pi = std::numbers::pi;
// One millimetre is 72 / 25.4, about 2.835 points. The size rows are written in millimetres and
// converted with this factor, because getSizeGroupType is called with points.
constexpr double pointsPerMm = 72.0 / 25.4;

// The tolerance is absolute and applies to each axis on its own. Sines and cosines of multiples of
// pi leave residues of about 1e-16 where the expected coordinate is 0, so an exact comparison
// would fail.
bool near(const QPointF& a, const QPointF& b)
{
    return std::abs(a.x() - b.x()) < 1e-9 && std::abs(a.y() - b.y()) < 1e-9;
}

// QTransform applies the last call to a point first: the centre is moved to the origin, the path
// is turned there and then moved back. Swapping the two translations would turn the path about
// another point. With y pointing down, a positive angle is clockwise on screen, the same sense
// that rotatePoint is held to.
QPainterPath turned(const QPainterPath& path, const QPointF& centre, double angle)
{
    QTransform turn;
    turn.translate(centre.x(), centre.y());
    turn.rotateRadians(angle);
    turn.translate(-centre.x(), -centre.y());
    return turn.map(path);
}

} // namespace

class TestGeometryUtils : public QObject
{
    Q_OBJECT
private slots:
    void turnPoint_data()
    {
        QTest::addColumn<QPointF>("point");
        QTest::addColumn<double>("angle");
        QTest::addColumn<QPointF>("centre");
        QTest::addColumn<QPointF>("expected");
        QTest::newRow("quarter turn is clockwise on screen")
            << QPointF(1, 0) << pi / 2 << QPointF(0, 0) << QPointF(0, 1);
        // The offset from the centre is (1, 0); half a turn makes it (-1, 0), and adding the
        // centre (3, 2) back gives (2, 2).
        QTest::newRow("about a centre") << QPointF(4, 2) << pi << QPointF(3, 2) << QPointF(2, 2);
        QTest::newRow("negative angle") << QPointF(0, 1) << -pi / 2 << QPointF(0, 0) << QPointF(1, 0);
        QTest::newRow("centre stays") << QPointF(3, 2) << 1.0 << QPointF(3, 2) << QPointF(3, 2);
    }
    void turnPoint()
    {
        QFETCH(QPointF, point);
        QFETCH(double, angle);
        QFETCH(QPointF, centre);
        QFETCH(QPointF, expected);
        double x = point.x();
        double y = point.y();
        rotatePoint(&x, &y, angle, centre.x(), centre.y());
        QVERIFY2(near(QPointF(x, y), expected), qPrintable(QStringLiteral("(%1, %2)").arg(x).arg(y)));
    }

    // With either pointer null, the other coordinate must stay as it was. The variable is passed
    // once in each position, and the angle is half a turn about the origin, which would make 1
    // into -1, so a stray write would show.
    void turnPointIgnoresNull()
    {
        double x = 1;
        rotatePoint(&x, nullptr, pi, 0, 0);
        rotatePoint(nullptr, &x, pi, 0, 0);
        QCOMPARE(x, 1.0);
    }

    // A hit needs two things: the point lies at most d from the infinite line, and inside the
    // segment's bounding box grown by d on each side. For the flat segment and d = 2 the box ends
    // at x = 12, so (11, 0) hits and (12.5, 0) does not. Both limits are inclusive, as the row at
    // exactly d shows.
    void pointNearSegment_data()
    {
        QTest::addColumn<QPointF>("point");
        QTest::addColumn<QLineF>("segment");
        QTest::addColumn<double>("d");
        QTest::addColumn<bool>("hit");
        const QLineF flat(0, 0, 10, 0);
        QTest::newRow("on the segment") << QPointF(5, 0) << flat << 1.0 << true;
        QTest::newRow("exactly d from the line") << QPointF(5, 2) << flat << 2.0 << true;
        QTest::newRow("just beyond d") << QPointF(5, 2.01) << flat << 2.0 << false;
        QTest::newRow("past the end within the grown box") << QPointF(11, 0) << flat << 2.0 << true;
        QTest::newRow("past the end outside the box") << QPointF(12.5, 0) << flat << 2.0 << false;
        // The grown box reaches from -1 to 11 and so holds (9, 1), but the distance to the
        // diagonal is 8 / sqrt(2), about 5.66, well over 1. The box test alone would wrongly
        // report a hit.
        QTest::newRow("inside the box, far from a diagonal")
            << QPointF(9, 1) << QLineF(0, 0, 10, 10) << 1.0 << false;
        // The distance is 0.5 / sqrt(2), about 0.35, although the vertical gap is 0.5.
        QTest::newRow("near a diagonal") << QPointF(5, 5.5) << QLineF(0, 0, 10, 10) << 1.0 << true;
        // A segment of length 0 gives no line to measure from. The expected answer is no hit, even
        // with the point exactly on it and a generous d.
        QTest::newRow("segment of length 0") << QPointF(3, 3) << QLineF(3, 3, 3, 3) << 5.0 << false;
    }
    void pointNearSegment()
    {
        QFETCH(QPointF, point);
        QFETCH(QLineF, segment);
        QFETCH(double, d);
        QFETCH(bool, hit);
        QCOMPARE(
            IsPointInRect(point.x(), point.y(), segment.x1(), segment.y1(), segment.x2(), segment.y2(), d),
            hit);
    }

    // Touching counts as meeting, so shared ends and an end lying on the other segment expect
    // true. Vertical and zero-length segments have their own rows in both roles, since a slope
    // cannot be computed for them.
    void crossing_data()
    {
        QTest::addColumn<QLineF>("a");
        QTest::addColumn<QLineF>("b");
        QTest::addColumn<bool>("meet");
        QTest::newRow("X") << QLineF(0, 0, 10, 10) << QLineF(0, 10, 10, 0) << true;
        QTest::newRow("T, end of B on A") << QLineF(0, 0, 10, 0) << QLineF(5, 0, 5, 5) << true;
        QTest::newRow("T, end of vertical A on B") << QLineF(5, 0, 5, 5) << QLineF(0, 0, 10, 0) << true;
        QTest::newRow("vertical A misses B") << QLineF(5, 1, 5, 5) << QLineF(0, 0, 10, 0) << false;
        QTest::newRow("ends touch") << QLineF(0, 0, 5, 5) << QLineF(5, 5, 10, 0) << true;
        // The infinite lines meet at (5, 0), which lies on B, but A stops at x = 1. The next row
        // turns this round: the same meeting point lies on A, while B starts at y = 1.
        QTest::newRow("lines cross beyond A") << QLineF(0, 0, 1, 0) << QLineF(5, -1, 5, 1) << false;
        QTest::newRow("lines cross beyond B") << QLineF(0, 0, 10, 0) << QLineF(5, 1, 5, 3) << false;
        QTest::newRow("parallel, other line") << QLineF(0, 0, 10, 0) << QLineF(0, 1, 10, 1) << false;
        QTest::newRow("collinear, A's start on B") << QLineF(2, 0, 20, 0) << QLineF(0, 0, 10, 0) << true;
        QTest::newRow("collinear, A's end on B") << QLineF(-5, 0, 3, 0) << QLineF(0, 0, 10, 0) << true;
        QTest::newRow("collinear, apart") << QLineF(20, 0, 30, 0) << QLineF(0, 0, 10, 0) << false;
        // At x = 4 the line of B has y = 4 * 4 / 8 = 2, so the zero-length A lies on it.
        QTest::newRow("A is a point on B") << QLineF(4, 2, 4, 2) << QLineF(0, 0, 8, 4) << true;
        // B vertical (or a point) and parallel to A.
        QTest::newRow("both vertical, overlapping") << QLineF(5, 0, 5, 10) << QLineF(5, 5, 5, 20) << true;
        // Neither end of B lies on A, so checking only B's ends against A would miss this overlap.
        // B is also given from y = 20 to y = 0, so a range check must not rely on the order of its
        // ends.
        QTest::newRow("both vertical, A inside B") << QLineF(5, 6, 5, 7) << QLineF(5, 20, 5, 0) << true;
        QTest::newRow("both vertical, ends touch") << QLineF(5, 0, 5, 5) << QLineF(5, 5, 5, 9) << true;
        QTest::newRow("both vertical, apart") << QLineF(5, 0, 5, 4) << QLineF(5, 5, 5, 9) << false;
        QTest::newRow("both vertical, other x") << QLineF(6, 0, 6, 10) << QLineF(5, 5, 5, 20) << false;
        QTest::newRow("B is a point on A") << QLineF(0, 0, 10, 10) << QLineF(5, 5, 5, 5) << true;
        QTest::newRow("B is a point off A") << QLineF(0, 0, 10, 10) << QLineF(5, 6, 5, 6) << false;
        QTest::newRow("B is a point on vertical A") << QLineF(2, 0, 2, 9) << QLineF(2, 3, 2, 3) << true;
        // The point (11, 11) is on the line through A but past its end at (10, 10), so lying on
        // the line is not enough.
        QTest::newRow("B is a point past A") << QLineF(0, 0, 10, 10) << QLineF(11, 11, 11, 11) << false;
        QTest::newRow("both the same point") << QLineF(1, 1, 1, 1) << QLineF(1, 1, 1, 1) << true;
    }
    void crossing()
    {
        QFETCH(QLineF, a);
        QFETCH(QLineF, b);
        QFETCH(bool, meet);
        QCOMPARE(IsLinesIntersected(a.x1(), a.y1(), a.x2(), a.y2(), b.x1(), b.y1(), b.x2(), b.y2()), meet);
    }

    // Each row gives a size in millimetres, a document type and the group number expected for it.
    // Type 0 rows cover the label table, including sizes that fit no row: these still get a group
    // instead of an error.
    void sizeGroups_data()
    {
        QTest::addColumn<double>("widthMm");
        QTest::addColumn<double>("heightMm");
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("group");
        QTest::newRow("label 20 x 20") << 20.0 << 20.0 << 0 << 3;
        QTest::newRow("label 40 x 40") << 40.0 << 40.0 << 0 << 11;
        QTest::newRow("label 14 x 14 (no row fits the aspect)") << 14.0 << 14.0 << 0 << 2;
        QTest::newRow("label 10 x 35 (first row)") << 10.0 << 35.0 << 0 << 1;
        QTest::newRow("label 20 x 31 nearer the lower aspect") << 20.0 << 31.0 << 0 << 3;
        QTest::newRow("label 38 x 20 nearer the upper aspect") << 38.0 << 20.0 << 0 << 4;
        QTest::newRow("label beyond every row") << 2000.0 << 2000.0 << 0 << 30;
        QTest::newRow("other types use the label table") << 40.0 << 40.0 << 3 << 11;
        QTest::newRow("envelope DL") << 220.0 << 110.0 << 1 << 58;
        QTest::newRow("envelope beyond every row") << 20000.0 << 20000.0 << 1 << 62;
        QTest::newRow("postcard") << 148.0 << 105.0 << 37 << 81;
    }
    void sizeGroups()
    {
        QFETCH(double, widthMm);
        QFETCH(double, heightMm);
        QFETCH(int, type);
        QFETCH(int, group);
        // The function takes floats, so the product is narrowed after the conversion to points;
        // 220 mm by 110 mm goes in as about 623.6 by 311.8.
        QCOMPARE(getSizeGroupType(float(widthMm * pointsPerMm), float(heightMm * pointsPerMm),
                                  static_cast<documentType>(type)),
                 group);
    }

    // Mode 0 adds a quadrilateral from the object to the frame's right edge at x = 100, which
    // leaves text room only on the left; mode 1 does the same towards x = 0. The remaining modes
    // must return the path unchanged. Corner order matters, since each corner is compared by its
    // index.
    void wrapOutline_data()
    {
        QTest::addColumn<double>("angle");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QPolygonF>("quad"); // in the frame's unturned orientation
        // The object occupies (10, 10)-(30, 20) of the frame (0, 0, 100, 50) before turning.
        const QPolygonF right0{{30, 10}, {100, 10}, {100, 20}, {30, 20}};
        const QPolygonF left0{{30, 10}, {0, 10}, {0, 20}, {30, 20}};
        // At a quarter turn the quadrilateral starts at the object's left edge, x = 10, and not at
        // x = 30, so on the right-hand side it covers the object's own width as well.
        const QPolygonF rightQuarter{{10, 10}, {100, 10}, {100, 20}, {10, 20}};
        const QPolygonF leftQuarter{{10, 10}, {0, 10}, {0, 20}, {10, 20}};
        // After half a turn the edge at y = 20 is the upper one on screen, so the corners start
        // there and run in the opposite vertical order to right0.
        const QPolygonF rightHalf{{10, 20}, {100, 20}, {100, 10}, {10, 10}};
        // At oblique angles the near side is a diagonal of the object: here from (10, 10) to (30,
        // 20), and in rightRising from (10, 20) to (30, 10). Angles half a turn apart share the
        // same diagonal.
        const QPolygonF rightFalling{{10, 10}, {100, 10}, {100, 20}, {30, 20}};
        const QPolygonF rightRising{{10, 20}, {100, 20}, {100, 10}, {30, 10}};
        QTest::newRow("0, text on the left") << 0.0 << 0 << right0;
        QTest::newRow("0, text on the right") << 0.0 << 1 << left0;
        QTest::newRow("pi/2") << pi / 2 << 0 << rightQuarter;
        QTest::newRow("-pi/2, text on the right") << -pi / 2 << 1 << leftQuarter;
        QTest::newRow("pi") << pi << 0 << rightHalf;
        QTest::newRow("-pi") << -pi << 0 << rightHalf;
        QTest::newRow("-pi/4") << -pi / 4 << 0 << rightFalling;
        QTest::newRow("3pi/4") << 3 * pi / 4 << 0 << rightFalling;
        QTest::newRow("pi/4") << pi / 4 << 0 << rightRising;
        QTest::newRow("-3pi/4") << -3 * pi / 4 << 0 << rightRising;
        // An angle beyond a full turn must choose the same case as its remainder, so it expects
        // the same corners as the pi / 4 row.
        QTest::newRow("2pi + pi/4 taken as pi/4") << 2 * pi + pi / 4 << 0 << rightRising;
        QTest::newRow("no wrap beside: unchanged") << pi / 4 << 2 << QPolygonF();
        QTest::newRow("no wrapping: unchanged") << 0.0 << 3 << QPolygonF();
        QTest::newRow("larger side: unchanged") << 0.0 << 4 << QPolygonF();
    }
    void wrapOutline()
    {
        QFETCH(double, angle);
        QFETCH(int, mode);
        QFETCH(QPolygonF, quad);
        const QRectF frame(0, 0, 100, 50);
        QPainterPath object;
        object.addRect(10, 10, 20, 10);
        // The object is turned by the same angle that the function receives. Turning the result's
        // corners back about the frame's centre, (50, 25), then lets the expected corners be
        // written in unturned coordinates.
        object = turned(object, frame.center(), angle);

        const QPainterPath result = modifyPathForWrapType(object, static_cast<textWrap>(mode), frame, angle);
        // An empty polygon marks a row whose path must come back exactly as it went in.
        if (quad.isEmpty()) {
            QCOMPARE(result, object);
            return;
        }
        // The object's outline stays; a closed quadrilateral follows it.
        QCOMPARE(result.elementCount(), object.elementCount() + 5);
        for (int i = 0; i < object.elementCount(); ++i)
            QVERIFY(near(result.elementAt(i), object.elementAt(i)));
        // The five added elements are the move to the first corner, the three other corners and
        // the return to the start. Element first + 4 must therefore coincide with element first,
        // and only four corners are compared with the row.
        const int first = object.elementCount();
        QVERIFY(result.elementAt(first).isMoveTo());
        QVERIFY(near(result.elementAt(first + 4), result.elementAt(first)));
        for (int i = 0; i < 4; ++i) {
            double x = result.elementAt(first + i).x;
            double y = result.elementAt(first + i).y;
            rotatePoint(&x, &y, -angle, frame.center().x(), frame.center().y());
            QVERIFY2(near(QPointF(x, y), quad.at(i)),
                     qPrintable(QStringLiteral("corner %1 is (%2, %3)").arg(i).arg(x).arg(y)));
        }
    }
};

SW_TEST(TestGeometryUtils)
#include "tst_geometryutils.moc"
