// Wrap outlines: growing by the inset, mirroring, turning, attaching.
#include "TestSupport.h"
#include "foundation/CDDDrawer.h"
#include "foundation/CDDWrappingPath.h"

#include <numbers>

// Checks how a wrap outline is derived from a caller's path: grown by an inset, turned, mirrored,
// then joined with other outlines. Qt Test runs the private slots as separate tests, and each
// builds its own paths, so their order does not matter. The table of rows feeds the bounds test,
// which looks only at the enclosing rectangle. Mirroring can leave that rectangle unchanged, so
// other tests probe single points for containment. The last test holds the flattened form to the
// same answers as the path after each kind of change.
class TestWrappingPath : public QObject
{
    Q_OBJECT
private:
    // Sits outside the slots section, so Qt Test does not run it as a test. The tolerance is
    // absolute because a turn by pi / 2 in doubles leaves tiny rounding errors, also in
    // coordinates near zero.
    static bool nearRect(const QRectF& a, const QRectF& b)
    {
        const double e = 1e-9;
        return std::abs(a.x() - b.x()) < e && std::abs(a.y() - b.y()) < e &&
               std::abs(a.width() - b.width()) < e && std::abs(a.height() - b.height()) < e;
    }

private slots:
    void bounds_data()
    {
        QTest::addColumn<QPainterPath>("outline");
        QTest::addColumn<double>("inset");
        QTest::addColumn<double>("angle");
        QTest::addColumn<bool>("flipX");
        QTest::addColumn<QRectF>("expected");
        const QPainterPath rect = CDDDrawer::PathRect(0, 0, 100, 50);
        const double pi = std::numbers::pi;
        QTest::newRow("inset 10") << rect << 10.0 << 0.0 << false << QRectF(-10, -10, 120, 70);
        // Mirroring is about the outline's own centre: about x = 0, the span -10 to 110 would
        // become -110 to 10.
        QTest::newRow("inset 10, mirrored keeps bounds")
            << rect << 10.0 << 0.0 << true << QRectF(-10, -10, 120, 70);
        // The turn is in radians about the centre (50, 25). The grown 120 by 70 box becomes 70 by
        // 120, so its corner lies at 50 - 35 = 15 and 25 - 60 = -35.
        QTest::newRow("inset 10, quarter turn")
            << rect << 10.0 << pi / 2 << false << QRectF(15, -35, 70, 120);
        QTest::newRow("no inset, no turn") << rect << 0.0 << 0.0 << false << QRectF(0, 0, 100, 50);
        // A height of zero has nothing to scale, so the inset adds 5 at each end and leaves y at
        // 10.
        QTest::newRow("flat line grows only along itself")
            << CDDDrawer::PathLine(0, 10, 100, 0) << 5.0 << 0.0 << false << QRectF(-5, 10, 110, 0);
    }
    void bounds()
    {
        QFETCH(QPainterPath, outline);
        QFETCH(double, inset);
        QFETCH(double, angle);
        QFETCH(bool, flipX);
        QFETCH(QRectF, expected);
        const CDDWrappingPath wrap(outline, kWrapLargerSide, inset, angle, flipX, false);
        QVERIFY2(nearRect(wrap.getPath().boundingRect(), expected),
                 qPrintable(QStringLiteral("%1 %2 %3 %4")
                                .arg(wrap.getPath().boundingRect().x())
                                .arg(wrap.getPath().boundingRect().y())
                                .arg(wrap.getPath().boundingRect().width())
                                .arg(wrap.getPath().boundingRect().height())));
        QCOMPARE(wrap.getWrapType(), kWrapLargerSide);
        QCOMPARE(wrap.getInset(), inset);
        QCOMPARE(wrap.getAngle(), angle);
    }

    void mirroringMovesTheShapeInsideItsBounds()
    {
        // Right-angled triangle with its right angle at the bottom left.
        const QPainterPath triangle = CDDDrawer::PathTriangle(0, 0, 100, 50, 0, true);
        // The slanted side runs from (0, 0) to (100, 50). Mirrored in x it runs from (100, 0) to
        // (0, 50), which at x = 5 puts the edge at y = 47.5, so (5, 45) falls just outside.
        const CDDWrappingPath flippedX(triangle, kWrapLargerSide, 0, 0, true, false);
        QVERIFY(flippedX.getPath().contains(QPointF(95, 45)));
        QVERIFY(!flippedX.getPath().contains(QPointF(5, 45)));
        const CDDWrappingPath flippedY(triangle, kWrapLargerSide, 0, 0, false, true);
        QVERIFY(flippedY.getPath().contains(QPointF(5, 5)));
        QVERIFY(!flippedY.getPath().contains(QPointF(50, 45)));
        QVERIFY(triangle.contains(QPointF(50, 45)));
    }

    void callersOutlineIsNotChanged()
    {
        const QPainterPath outline = CDDDrawer::PathRect(0, 0, 100, 50);
        const CDDWrappingPath wrap(outline, kWrapLargerSide, 10, 1.0, true, true);
        QCOMPARE(outline.boundingRect(), QRectF(0, 0, 100, 50));
        QVERIFY(outline.contains(QPointF(1, 1)));
        // A copy shares nothing that a later transform of one could change in the other.
        const QPainterPath before = wrap.getPath();
        CDDWrappingPath copy(wrap);
        copy.transformPath(true, false);
        QVERIFY(copy.getPath() != wrap.getPath());
        QCOMPARE(wrap.getPath(), before);
    }

    void defaultsAndAttach()
    {
        CDDWrappingPath empty;
        QVERIFY(empty.getPath().isEmpty());
        QCOMPARE(empty.getWrapType(), kWrapNone);
        QCOMPARE(empty.getInset(), 0.0);
        QCOMPARE(empty.getAngle(), 0.0);

        CDDWrappingPath left(CDDDrawer::PathRect(0, 0, 10, 10), kWrapTextOnLeft, 0, 0, false, false);
        const CDDWrappingPath right(CDDDrawer::PathRect(50, 0, 10, 10), kWrapTextOnRight, 0, 0, false, false);
        // The bounds must span both squares, 0 to 60, while the receiver keeps its own wrap type.
        // A null argument must leave the path as it was.
        left.attachPath(&right);
        left.attachPath(nullptr);
        QCOMPARE(left.getPath().boundingRect(), QRectF(0, 0, 60, 10));
        QVERIFY(left.getPath().contains(QPointF(55, 5)));
        QCOMPARE(left.getWrapType(), kWrapTextOnLeft);
        // Overlapping outlines stay solid where they overlap.
        left.attachPath(&left);
        // Under an odd-even fill two coincident outlines would cancel out and this point would
        // count as outside.
        QVERIFY(left.getPath().contains(QPointF(5, 5)));
    }

    // Text containers walk the flattened form: it follows every change of the path.
    void flattenedFormFollowsThePath()
    {
        CDDWrappingPath wrap(CDDDrawer::PathRect(0, 0, 100, 50), kWrapLargerSide, 10, 0.5, false, false);
        // Captures by reference, so later calls see the path as it is by then.
        const auto agrees = [&wrap](const QPointF& p) {
            return wrap.getFlattenedPath().contains({float(p.x()), float(p.y())}) ==
                   wrap.getPath().contains(p);
        };
        QCOMPARE(wrap.getFlattenedPath().bounds(), wrap.getPath().boundingRect());
        // The second point is inside only because of the turn: without it, the grown outline would
        // end at x = -10.
        QVERIFY(agrees(QPointF(50, 25)) && agrees(QPointF(-12, 25)));
        wrap.transformPath(true, false);
        QCOMPARE(wrap.getFlattenedPath().bounds(), wrap.getPath().boundingRect());
        wrap.setPath(CDDDrawer::PathRect(200, 0, 10, 10));
        // The new path is taken as given: the inset of 10 and the turn from construction are not
        // applied again.
        QCOMPARE(wrap.getFlattenedPath().bounds(), QRectF(200, 0, 10, 10));
        const CDDWrappingPath other(CDDDrawer::PathRect(205, 5, 10, 10), kWrapTextOnLeft, 0, 0, false, false);
        wrap.attachPath(&other);
        // Attaching keeps both outlines as separate subpaths instead of merging them into one
        // contour.
        QCOMPARE(wrap.getFlattenedPath().subpathCount(), 2);
        QCOMPARE(wrap.getFlattenedPath().bounds(), QRectF(200, 0, 15, 15));
        // Where the two overlap, the fill rule decides alike.
        QVERIFY(agrees(QPointF(207, 7)));
        // This point lies in the attached square alone, the one before it in both.
        QVERIFY(agrees(QPointF(212, 12)));
    }
};

SW_TEST(TestWrappingPath)
#include "tst_wrappingpath.moc"
