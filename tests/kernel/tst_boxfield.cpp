// The basic shape: its 32 kinds, picking by the outline's own fill rule, the
// line kinds' ends, handles and rubber band, mirroring handle drags, Shift
// snapping, document values out of range and the archive (numbers follow the
// locale: SW_TEST_ALSO_UNDER_GERMAN_LOCALE).
#include "ComponentTesting.h"
#include "TestSupport.h"
#include "foundation/CDDArchive.h"
#include "foundation/CDDDrawer.h"
#include "foundation/CDDWrappingPath.h"
#include "kernel/components/CFTBoxField.h"
#include "kernel/components/CFTDefComponentBox.h"
#include "kernel/components/CFTFilledBasicShape.h"
#include "kernel/components/CFTViewContext.h"

#include <QDir>
#include <QPainter>

#include <cmath>
#include <functional>
#include <memory>
#include <numbers>

namespace {

// The modifiers value the tests hand to ModifyVectorForConstrain for a held Shift key; 0 stands
// for no key.
constexpr int kShift = 0x20000;

// The least a view has to answer for DrawSelection: zoom 1, so page units and pixels agree, and no
// group, which is why the group rectangle may stay empty.
class View : public CFTViewContext
{
public:
    double zoom() const override { return 1; }
    bool isGroupMode() const override { return false; }
    QRectF groupRect() const override { return {}; }
};

using componenttest::GroupView;
using componenttest::reading;
using componenttest::rendered;
using componenttest::written;

using Change = std::function<void(CFTBoxField&)>;

// The default rectangle spans x 10 to 110 and y 20 to 70 with its centre at (60, 45); the points
// in the tables below rely on that. setType overwrites the curve radius, and for some kinds the
// side count, so a test has to set its own values after this call.
std::unique_ptr<CFTBoxField> shape(int type, QRectF rect = QRectF(10, 20, 100, 50))
{
    auto box = std::make_unique<CFTBoxField>(rect.x(), rect.y(), rect.width(), rect.height(), nullptr);
    box->setType(compType(type));
    return box;
}

// One NaN or infinite member is enough to fail, which is how a bad side count or radius would show
// in an outline's bounds.
bool finite(const QRectF& r)
{
    return std::isfinite(r.x()) && std::isfinite(r.y()) && std::isfinite(r.width()) &&
           std::isfinite(r.height());
}

} // namespace

// The tests share no fixture: they build their own shapes, mostly through shape(). The handle
// numbers run down the columns: 5, 6, 7 on the left from top to bottom, 9 and 11 at the top and
// bottom middle, 13, 14, 15 on the right.
class TestBoxField : public QObject
{
    Q_OBJECT
private slots:
    // What setType gives each kind and which controls the inspector offers.
    void kinds_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<double>("radius");
        QTest::addColumn<double>("sides"); // 3 = left as it was
        QTest::addColumn<bool>("curve");
        QTest::addColumn<bool>("sideControl");
        // The kind numbers jump from 1 to 8. The last two columns are what canCurved and
        // canChangeSideCount have to answer.
        const struct
        {
            int type;
            double radius, sides;
            bool curve, sideControl;
        } rows[] = {{1, 0.5, 5, false, false},  {8, 0.5, 5, false, false},  {9, 0.5, 5, false, false},
                    {10, 0.5, 5, false, false}, {11, 0.5, 5, false, false}, {12, 0.5, 5, false, false},
                    {13, 0.5, 5, false, false}, {14, 0.5, 5, false, false}, {15, 0.5, 5, false, false},
                    {16, 0, 6, false, true},    {17, 0, 3, true, false},    {18, 0, 4, false, true},
                    {19, 0, 5, false, true},    {20, 0.5, 5, false, false}, {21, 0.5, 5, false, false},
                    {22, 0.5, 3, true, false},  {23, 1.0, 3, true, false},  {24, 0.5, 5, false, false},
                    {25, 0.5, 5, false, false}, {26, 0.5, 5, false, false}, {27, 0.5, 3, true, false},
                    {28, 0.5, 3, true, false},  {29, 0.5, 3, true, false},  {30, 0.5, 5, true, true},
                    {31, 0.5, 8, true, true},   {32, 0.5, 32, true, true},  {33, 0.5, 5, false, false},
                    {34, 0.5, 5, false, false}, {35, 0.5, 5, false, false}, {36, 0.5, 5, false, false},
                    {37, 0.5, 5, false, false}, {38, 0.5, 5, false, false}, {39, 0.5, 5, false, false}};
        for (const auto& r : rows)
            QTest::addRow("kind %d", r.type) << r.type << r.radius << r.sides << r.curve << r.sideControl;
    }
    void kinds()
    {
        QFETCH(int, type);
        QFETCH(double, radius);
        QFETCH(double, sides);
        QFETCH(bool, curve);
        QFETCH(bool, sideControl);
        CFTBoxField box(0, 0, 100, 50, nullptr);
        // Values set before setType show what it replaces. No row expects a radius of 0.9, so
        // every kind must set its own; a side count of 3 survives in kinds such as 22 that leave
        // it alone.
        box.SetSideCount(3);
        box.SetCurveRadius(0.9);
        box.setType(compType(type));
        QCOMPARE(int(box.getType()), type);
        QCOMPARE(box.getClassID(), 1);
        QCOMPARE(box.GetCurveRadius(), radius);
        QCOMPARE(box.GetSideCount(), sides);
        QCOMPARE(box.canCurved(), curve);
        QCOMPARE(box.canChangeSideCount(), sideControl);
        QVERIFY(box.canSetShape());
        // The lines have no inside and are stroked with the outline switched off.
        const bool line = type >= 36;
        // Switched off on purpose before asking: kinds from 36 up must still report a stroke,
        // since they would otherwise be invisible, while the others must report none.
        box.SetStroked(false);
        QCOMPARE(box.canFill(), !line);
        QCOMPARE(box.IsStroked(), line);
        // Every kind has an outline about its rectangle.
        const QPainterPath path = box.GetPath(nullptr);
        QVERIFY(!path.isEmpty());
        // Only the centre of the outline's bounds is tested, so an outline may reach a little past
        // the rectangle without failing.
        QVERIFY(QRectF(0, 0, 100, 50).contains(path.boundingRect().center()));
    }

    void styleFromTheTemplate()
    {
        CFTDefComponentBox defaults;
        defaults.Init();
        defaults.SetLineWidth(2.3);
        defaults.SetDefaultShadow(true);
        // The template passed as the last argument supplies fill, stroke, width and shadow; the
        // kind is 1 without a call to setType.
        CFTBoxField styled(0, 0, 10, 10, &defaults);
        QVERIFY(styled.IsFilled() && styled.IsStroked() && styled.HasShadow());
        QCOMPARE(*styled.GetFillColor(), CDDColor(0, 0, 0, 0.5f));
        QCOMPARE(styled.GetStrokeWidth(), 2.3f);
        QCOMPARE(int(styled.getType()), 1);

        // Without a template the shape has no fill and an opaque black stroke.
        CFTBoxField plain(nullptr);
        QVERIFY(!plain.IsFilled() && plain.IsStroked());
        QCOMPARE(*plain.GetStrokeColor(), CDDColor(0, 0, 0, 1));
        // The text colour of a shape is its fill.
        const CDDColor red(1, 0, 0, 1);
        // Setting the text colour also switches the fill on, which was off until here.
        plain.SetTextColor(&red);
        QVERIFY(plain.IsFilled());
        QCOMPARE(*plain.GetFillColor(), red);
    }

    // Shapes at (10, 20, 100, 50), tolerance 3.
    void picking_data()
    {
        // In the action column 6 is the answer for a hit on the shape itself and 3 for a hit on a
        // corner of a selected one.
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("filled");
        QTest::addColumn<double>("radius");
        QTest::addColumn<bool>("selected");
        QTest::addColumn<QPointF>("point");
        QTest::addColumn<int>("action"); // 0: nothing picked
        QTest::newRow("empty rectangle: inside") << 1 << false << 0.5 << false << QPointF(60, 45) << 0;
        // The point is 1 from the left edge at x = 10 and so within the tolerance of 3, although
        // the rectangle has no fill.
        QTest::newRow("empty rectangle: near an edge") << 1 << false << 0.5 << false << QPointF(11, 45) << 6;
        QTest::newRow("filled rectangle: inside") << 1 << true << 0.5 << false << QPointF(60, 45) << 6;
        // Unlike the empty rectangle, an empty ellipse is picked by its inside.
        QTest::newRow("empty ellipse: inside") << 17 << false << 0.0 << false << QPointF(60, 45) << 6;
        // The corner of the rectangle lies well outside the ellipse, so it counts only when the
        // shape is selected, as the next row shows.
        QTest::newRow("ellipse: corner, not selected") << 17 << false << 0.0 << false << QPointF(11, 21) << 0;
        QTest::newRow("ellipse: corner, selected") << 17 << false << 0.0 << true << QPointF(11, 21) << 3;
        // The hole is no part of the shape even when it is filled: the centre misses, while a
        // point 10 in from the left edge hits the ring.
        QTest::newRow("donut: the hole") << 27 << true << 0.5 << false << QPointF(60, 45) << 0;
        QTest::newRow("donut: the ring") << 27 << true << 0.5 << false << QPointF(20, 45) << 6;
        // The same point, 5 in from the right edge, is picked at a radius of 0.8 and missed at 0.5
        // in the next row.
        QTest::newRow("thin moon: its whole rectangle")
            << 29 << true << 0.8 << false << QPointF(105, 45) << 6;
        QTest::newRow("moon of 0.5: the bright side") << 29 << true << 0.5 << false << QPointF(105, 45) << 0;
    }
    void picking()
    {
        QFETCH(int, type);
        QFETCH(bool, filled);
        QFETCH(double, radius);
        QFETCH(bool, selected);
        QFETCH(QPointF, point);
        QFETCH(int, action);
        auto box = shape(type);
        box->SetFilled(filled);
        // Has to follow shape(), whose setType has already put the kind's own radius in place.
        box->SetCurveRadius(radius);
        actionType got = kActionThroughSelection;
        CFTComponent* picked = box->PickMe(point.x(), point.y(), selected, 3, got, 0);
        QCOMPARE(picked != nullptr, action != 0);
        if (action)
            QCOMPARE(int(got), action);
        // Turned a quarter about its centre, the turned point picks the same.
        box->SetAngle(std::numbers::pi / 2);
        // The point is turned together with the shape, so the answer must not change. For (11, 45)
        // the offset from the centre is (-49, 0), which a quarter turn makes (0, -49), giving the
        // point (60, -4).
        double x = point.x(), y = point.y();
        rotatePointForTest(&x, &y, box.get());
        got = kActionThroughSelection;
        QCOMPARE(box->PickMe(x, y, selected, 3, got, 0) != nullptr, action != 0);
    }

    void linesArePickedAlongTheStroke_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QPointF>("point");
        QTest::addColumn<bool>("hit");
        // The line runs through the middle of its rectangle at y = 45, so y = 46 is within the
        // tolerance of 3. The next row's y = 21 is near the rectangle's edge but 24 away from the
        // line.
        QTest::newRow("horizontal: on the middle line") << 36 << QPointF(60, 46) << true;
        QTest::newRow("horizontal: at the top edge") << 36 << QPointF(60, 21) << false;
        QTest::newRow("vertical: on it") << 37 << QPointF(61, 30) << true;
        // This diagonal runs from (10, 20) to (110, 70) and passes through the centre. The corner
        // near (110, 20) belongs to the other diagonal.
        QTest::newRow("left diagonal: on it") << 38 << QPointF(60, 45) << true;
        QTest::newRow("left diagonal: other corner") << 38 << QPointF(108, 22) << false;
        QTest::newRow("right diagonal: other corner") << 39 << QPointF(108, 22) << true;
    }
    void linesArePickedAlongTheStroke()
    {
        QFETCH(int, type);
        QFETCH(QPointF, point);
        QFETCH(bool, hit);
        auto line = shape(type);
        bool selected = false;
        actionType action = kActionThroughSelection;
        QCOMPARE(line->PickMe(point.x(), point.y(), selected, 3, action, 0) != nullptr, hit);
        // Holds for hits and misses alike, so for a line the returned pointer is the only sign of
        // a pick.
        QCOMPARE(int(action), int(kActionThroughSelection)); // left as it was
    }

    // Truncated, and brought into range where the outline is built; the
    // stored value stays.
    void sideCounts_data()
    {
        QTest::addColumn<double>("stored");
        QTest::addColumn<int>("drawn");
        QTest::newRow("5.9 draws a pentagon") << 5.9 << 5;
        // A huge finite count is capped, whereas an infinite one, like NaN, gives 0 sides.
        QTest::newRow("huge") << 1e12 << CFTBoxField::kMaxDrawnSides;
        QTest::newRow("negative") << -4.0 << 0;
        QTest::newRow("not a number") << std::nan("") << 0;
        QTest::newRow("infinite") << HUGE_VAL << 0;
    }
    void sideCounts()
    {
        QFETCH(double, stored);
        QFETCH(int, drawn);
        QCOMPARE(CFTBoxField::drawnSideCount(stored), drawn);
        auto polygon = shape(16);
        polygon->SetSideCount(stored);
        const QPainterPath path = polygon->GetPath(nullptr);
        // A closed polygon repeats its first point, so a pentagon has 6 points and 6 - 1 = 5. With
        // no sides the path is empty, value(0) yields a polygon without points, and 0 - 1 gives
        // the -1.
        QCOMPARE(path.toSubpathPolygons().value(0).size() - 1, drawn > 0 ? drawn : -1);
        // NaN never equals itself, so that row has to be tested with isnan.
        QVERIFY(std::isnan(stored) ? std::isnan(polygon->GetSideCount()) : polygon->GetSideCount() == stored);
        auto star = shape(30);
        star->SetSideCount(stored);
        QVERIFY(finite(star->GetPath(nullptr).boundingRect()));
    }

    void moonRadiusAboveOne()
    {
        auto moon = shape(29);
        moon->SetCurveRadius(7.5);
        const QPainterPath path = moon->GetPath(nullptr);
        QVERIFY(!path.isEmpty() && finite(path.boundingRect()));
        // A radius above 1 is drawn as 1.0 over the same rectangle, while the stored 7.5 stays
        // untouched.
        QCOMPARE(path, CDDDrawer::PathMoon(10, 20, 100, 50, 1.0));
        QCOMPARE(moon->GetCurveRadius(), 7.5);
    }

    // A triangle's right handle dragged past its left edge mirrors it.
    void draggingAcrossTheOppositeEdge_data()
    {
        QTest::addColumn<double>("angle");
        QTest::newRow("level") << 0.0;
        QTest::newRow("turned") << 0.4;
    }
    void draggingAcrossTheOppositeEdge()
    {
        QFETCH(double, angle);
        auto triangle = shape(14);
        triangle->SetAngle(angle);
        double fixedX, fixedY;
        // Taken before the drag, in page coordinates, so that the turned row can be compared as
        // well.
        triangle->GetDotCoord(5, &fixedX, &fixedY); // the top left corner stays on the page
        int dot = 14;
        // The right edge at 110 moves to -20, past the left edge at 10. The new width is therefore
        // 130 - 100 = 30, with the shape mirrored.
        double dx = -130, dy = 0;
        // The drag is turned by the triangle's angle so that it runs along the triangle's own
        // horizontal axis.
        rotatePointBy(&dx, &dy, angle);
        triangle->StartOperation(operMode(4), nullptr, 0, dot);
        // The handle number is passed by reference: after crossing the opposite edge the pointer
        // holds the left handle, so 14 becomes 6. A caller has to continue the drag with the new
        // number.
        triangle->MoveDot(dot, dx, dy, nullptr);
        QCOMPARE(dot, 6);
        QVERIFY(triangle->IsFlipX() && !triangle->IsFlipY());
        QVERIFY(std::fabs(triangle->GetSizeX() - 30) < 1e-9);
        double x, y;
        triangle->GetDotCoord(13, &x, &y); // the old left edge is now the right one
        // Compared with a small tolerance because the turned row goes through sines and cosines.
        QVERIFY(std::hypot(x - fixedX, y - fixedY) < 1e-9);
    }

    void cornersKeepTheirProportions()
    {
        auto box = shape(1);
        box->StartOperation(operMode(4), nullptr, 0, 15);
        double dx = 50, dy = 3;
        box->ModifyVectorForConstrain(15, &dx, &dy, 0);
        // The box is 100 x 50, so 50 across calls for 25 down, whatever the pointer's own 3 was.
        QCOMPARE(dy, 25.0);
        dx = 50, dy = 3;
        box->ModifyVectorForConstrain(13, &dx, &dy, 0);
        // At the top right handle growing means moving up, hence the negative sign.
        QCOMPARE(dy, -25.0);
        // A start of 0 x 0 has no proportions: the vector stays, finite.
        auto point = shape(1, QRectF(10, 10, 0, 0));
        point->StartOperation(operMode(4), nullptr, 0, 15);
        dx = 5, dy = 7;
        point->ModifyVectorForConstrain(15, &dx, &dy, 0);
        QCOMPARE(QPointF(dx, dy), QPointF(5, 7));
    }

    // Shift on a line end: flat, upright or square by the box it would make.
    // The line starts as (0, 0, 10, 10).
    void shiftSnapsLineEnds_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("dot");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QPointF>("track");
        QTest::addColumn<QRectF>("result");
        // The start of 10 x 10 plus the track (90, 30) would make 100 x 40, which is flat enough
        // to snap to height 0.
        QTest::newRow("100 x 40: horizontal")
            << 38 << 15 << kShift << QPointF(90, 30) << QRectF(0, 0, 100, 0);
        // At 100 x 70 the box is closer to a square, so the shorter side is raised to 100.
        QTest::newRow("100 x 70: 45 degrees")
            << 38 << 15 << kShift << QPointF(90, 60) << QRectF(0, 0, 100, 100);
        QTest::newRow("30 x 100: vertical") << 38 << 15 << kShift << QPointF(20, 90) << QRectF(0, 0, 0, 100);
        QTest::newRow("left diagonal free without Shift")
            << 38 << 15 << 0 << QPointF(90, 30) << QRectF(0, 0, 100, 40);
        // Dragging the lower left end by (-90, 30) again makes 100 x 40, and this kind flattens it
        // with no modifier held.
        QTest::newRow("right diagonal snaps without Shift")
            << 39 << 7 << 0 << QPointF(-90, 30) << QRectF(-90, 0, 100, 0);
    }
    void shiftSnapsLineEnds()
    {
        QFETCH(int, type);
        QFETCH(int, dot);
        QFETCH(int, modifiers);
        QFETCH(QPointF, track);
        QFETCH(QRectF, result);
        auto line = shape(type, QRectF(0, 0, 10, 10));
        line->StartOperation(operMode(4), nullptr, 0, dot);
        double dx = track.x(), dy = track.y();
        // Changes the vector in place; MoveDot then applies the constrained vector. The operation
        // has to be started before, with the line still at its start size.
        line->ModifyVectorForConstrain(dot, &dx, &dy, modifiers);
        line->MoveDot(dot, dx, dy, nullptr);
        QCOMPARE(line->GetNSBoundRect(), result);
    }

    // A line's end handles by kind and flips, rectangle (10, 20, 100, 50).
    void lineEnds_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("flipX");
        QTest::addColumn<QPointF>("first");
        QTest::addColumn<int>("firstDot");
        QTest::addColumn<QPointF>("second");
        QTest::addColumn<int>("secondDot");
        QTest::addColumn<int>("cursor");
        // The cursor column is the one cursor type for which the line has to return rectangles.
        QTest::newRow("horizontal") << 36 << false << QPointF(10, 45) << 6 << QPointF(110, 45) << 14 << 0;
        QTest::newRow("vertical") << 37 << false << QPointF(60, 20) << 9 << QPointF(60, 70) << 11 << 1;
        QTest::newRow("left diagonal") << 38 << false << QPointF(10, 20) << 5 << QPointF(110, 70) << 15 << 2;
        // Mirrored, the left diagonal has the ends, handles and cursor of the right diagonal.
        QTest::newRow("left diagonal mirrored")
            << 38 << true << QPointF(110, 20) << 13 << QPointF(10, 70) << 7 << 3;
        QTest::newRow("right diagonal") << 39 << false << QPointF(110, 20) << 13 << QPointF(10, 70) << 7 << 3;
    }
    void lineEnds()
    {
        QFETCH(int, type);
        QFETCH(bool, flipX);
        QFETCH(QPointF, first);
        QFETCH(int, firstDot);
        QFETCH(QPointF, second);
        QFETCH(int, secondDot);
        QFETCH(int, cursor);
        auto line = shape(type);
        line->setFlipX(flipX);
        // Asked 1 off the end in both directions, inside the tolerance of 3.
        QCOMPARE(line->PickMyDot(first.x() + 1, first.y() - 1, 3), firstDot);
        QCOMPARE(line->PickMyDot(second.x() - 1, second.y() + 1, 3), secondDot);
        // The point (90, 25) is away from the ends in every row, and 0 means no handle.
        QCOMPARE(line->PickMyDot(60 + 30, 45 - 20, 3), 0);
        SRect rects[2];
        // All four cursor types are asked: the matching one gives a rectangle per end, the other
        // three none.
        for (int asked = 0; asked < 4; ++asked)
            QCOMPARE(line->getCursorRectsByType(cursorType(asked), rects, true, 3), asked == cursor ? 2 : 0);
        line->getCursorRectsByType(cursorType(cursor), rects, true, 3);
        // The rectangle's origin lies the tolerance of 3 before the handle in both directions, so
        // adding 3 gives the line's end.
        QCOMPARE(QPointF(rects[1].x + 3, rects[1].y + 3), second);
        QCOMPARE(line->getCursorRectsByType(cursorType(cursor), rects, false, 3), 0);
        float xs[2], ys[2];
        QCOMPARE(line->getXSnapArrayFrom(xs), 2);
        QCOMPARE(line->getYSnapArrayTo(ys), 2);
        // The first snap value is the smaller coordinate and the second the larger, regardless of
        // which end comes first.
        QCOMPARE(xs[0], float(std::min(first.x(), second.x())));
        QCOMPARE(ys[1], float(std::max(first.y(), second.y())));
    }

    // Rubber bands against the stroke band of a line of pen width 4.
    void lineRubberBand_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QRectF>("band");
        QTest::addColumn<bool>("hit");
        // With a pen of 4 the stroke covers y 43 to 47. This band spans 30 to 60 and crosses it;
        // the next one ends at 40, short of it.
        QTest::newRow("across a horizontal line") << 36 << QRectF(50, 30, 10, 30) << true;
        QTest::newRow("above it") << 36 << QRectF(50, 20, 10, 20) << false;
        QTest::newRow("holding an end") << 36 << QRectF(100, 40, 20, 10) << true;
        // The band from y 44 to 46 lies between the stroke's borders without crossing one or
        // holding an end, and that does not count as a hit.
        QTest::newRow("wholly inside the stroke") << 36 << QRectF(50, 44, 2, 2) << false;
        QTest::newRow("across the diagonal") << 38 << QRectF(55, 0, 10, 100) << true;
        // At x = 90 the diagonal is already at y = 60, far below a band that ends at 31.
        QTest::newRow("in the empty corner") << 38 << QRectF(90, 21, 15, 10) << false;
    }
    void lineRubberBand()
    {
        QFETCH(int, type);
        QFETCH(QRectF, band);
        QFETCH(bool, hit);
        auto line = shape(type);
        line->SetLineWidth(4);
        QCOMPARE(line->isIntersectRect(band.left(), band.top(), band.right(), band.bottom()), hit);
        // The corners swapped, as when the band is pulled up and to the left, must give the same
        // answer.
        QCOMPARE(line->isIntersectRect(band.right(), band.bottom(), band.left(), band.top()), hit);
    }

    // A diagonal of no length has no direction to lay a stroke band along. It must still behave as
    // the point (10, 20): missed by a band away from it and hit by one around it.
    void flatDiagonalHasAFiniteBand()
    {
        auto line = shape(38, QRectF(10, 20, 0, 0));
        QVERIFY(!line->isIntersectRect(30, 30, 40, 40));
        QVERIFY(line->isIntersectRect(0, 0, 40, 40));
        auto upright = shape(38, QRectF(10, 20, 0, 50));
        upright->SetLineWidth(6);
        // The line stands at x = 10 and half the pen of 6 reaches to 13, so a band starting at 12
        // touches it.
        QVERIFY(upright->isIntersectRect(12, 30, 20, 40)); // within half the pen across
    }

    void linesDrawTwoKnobs()
    {
        QImage image(200, 100, QImage::Format_ARGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        CDDDrawer drawer(true, &painter);
        View view;
        auto line = shape(36);
        line->DrawSelection(&drawer, &view);
        line->DrawSelection(&drawer, nullptr); // nothing without a view
        // Ends painting before the pixels are read.
        painter.end();
        QVERIFY(image.pixel(10, 45) != qRgb(255, 255, 255));
        QCOMPARE(image.pixel(10, 20), qRgb(255, 255, 255)); // no corner knob
    }

    // The outline text wraps around is kept between draws; every change of what
    // it is made of (rectangle, angle, kind, curve, sides, mirroring) gives a new
    // one. A right-angled triangle at (10, 20, 100, 50), its outline asked for
    // before the change (a row that prepares asks again after preparing).
    void wrapOutlineFollowsTheShape_data()
    {
        QTest::addColumn<Change>("change");
        QTest::newRow("SetOrigin") << Change([](CFTBoxField& b) { b.SetOrigin(40, 5); });
        QTest::newRow("SetSize") << Change([](CFTBoxField& b) { b.SetSize(30, 90); });
        QTest::newRow("SetAngle") << Change([](CFTBoxField& b) { b.SetAngle(0.7); });
        QTest::newRow("Move") << Change([](CFTBoxField& b) { b.Move(7, -3, nullptr); });
        QTest::newRow("MoveDot") << Change([](CFTBoxField& b) {
            int dot = 15;
            b.MoveDot(dot, 20, 10, nullptr);
        });
        QTest::newRow("Rotate") << Change([](CFTBoxField& b) { b.Rotate(0.4, 0, 0); });
        QTest::newRow("ChangeObjectRadius") << Change([](CFTBoxField& b) { b.ChangeObjectRadius(5, 0, 0); });
        QTest::newRow("updateCoordWithKoeff")
            << Change([](CFTBoxField& b) { b.updateCoordWithKoeff(2, 0.5, 0, 0); });
        QTest::newRow("updateCoordWithVector")
            << Change([](CFTBoxField& b) { b.updateCoordWithVector(3, 4); });
        // The group doubles in width from 200 to 400. The outline is asked for after
        // StartOperation, so one is held when the resize itself happens.
        QTest::newRow("ResizeWithGroupSize") << Change([](CFTBoxField& b) {
            const GroupView group(QRectF(0, 0, 200, 100));
            b.StartOperation(operMode(3), &group, 0, 15);
            b.GetPathForTextWrap(nullptr);
            b.ResizeWithGroupSize(0, 0, 200, 100, 0, 0, 400, 100, false, false);
        });
        // The snapshot is taken at (70, 80) and the shape put back to (10, 20), so only
        // restoreObject can account for the difference seen afterwards.
        QTest::newRow("restoreObject") << Change([](CFTBoxField& b) {
            b.SetOrigin(70, 80);
            b.snapshotObject();
            b.SetOrigin(10, 20);
            b.GetPathForTextWrap(nullptr);
            b.restoreObject();
        });
        QTest::newRow("Copy") << Change([](CFTBoxField& b) { b.Copy(shape(8, QRectF(0, 0, 20, 30)).get()); });
        QTest::newRow("setType") << Change([](CFTBoxField& b) { b.setType(compType(30)); });
        // setType changes the outline by itself. Asking again in between stores the outline of
        // kind 22, so a SetCurveRadius that kept the old one would be caught. The side count row
        // works the same way.
        QTest::newRow("SetCurveRadius") << Change([](CFTBoxField& b) {
            b.setType(compType(22));
            b.GetPathForTextWrap(nullptr);
            b.SetCurveRadius(0.1);
        });
        QTest::newRow("SetSideCount") << Change([](CFTBoxField& b) {
            b.setType(compType(16));
            b.GetPathForTextWrap(nullptr);
            b.SetSideCount(9);
        });
        QTest::newRow("setFlipX") << Change([](CFTBoxField& b) { b.setFlipX(true); });
        QTest::newRow("setFlipY") << Change([](CFTBoxField& b) { b.setFlipY(true); });
        QTest::newRow("reading an archive") << Change([](CFTBoxField& b) {
            b.Serialize(reading({{"Bounds", "{{1, 2}, {30, 40}}"}}), nullptr);
        });
    }
    void wrapOutlineFollowsTheShape()
    {
        QFETCH(Change, change);
        auto box = shape(8);
        // Asking once makes the shape hold an outline, and the copy of its path stays as it was
        // while the shape changes.
        const QPainterPath before = box->GetPathForTextWrap(nullptr)->getPath();
        change(*box);
        const QPainterPath now = box->GetPathForTextWrap(nullptr)->getPath();
        // The reference is built anew from the shape's present path, angle and mirroring,
        // independent of what the shape has kept.
        const CDDWrappingPath fresh(box->GetPath(nullptr), kWrapNone, 0, box->GetAngle(), box->IsFlipX(),
                                    box->IsFlipY());
        // Guards the comparison that follows: if a change left the outline alone, an outdated one
        // would pass too.
        QVERIFY(fresh.getPath() != before); // the change moved the outline
        QCOMPARE(now, fresh.getPath());
    }

    // The stored values stand: no kind defaults on reading.
    void archive()
    {
        CFTBoxField box(10, 20, 100, 50, nullptr);
        box.setType(compType(22));
        // 0.2 differs from the 0.5 that setType gives kind 22, so a default applied again on
        // reading would show.
        box.SetCurveRadius(0.2);
        box.setFlipY(true);
        const QVariantMap keys = written(box);
        QCOMPARE(keys.value("Class ID").toString(), QStringLiteral("Square Field"));
        QCOMPARE(keys.value("Component Type").toString(), QStringLiteral("22"));
        // Numbers are written as text with three decimals. The side count was not set here, and
        // kind 22 leaves it alone, so 5 is the value from construction.
        QCOMPARE(keys.value("Curve Radius").toString(), QStringLiteral("0.200"));
        QCOMPARE(keys.value("Side Count").toString(), QStringLiteral("5.000"));
        QCOMPARE(keys.value("FlipY").toString(), QStringLiteral("YES"));

        std::vector<CFTComponent*> list;
        std::unique_ptr<CFTComponent> back(CFTComponent::SerializeFromArchive(reading(keys), &list, nullptr));
        // A shape written under "Square Field" is read back as a CFTFilledBasicShape, which writes
        // "Filled Square Field" from then on.
        QVERIFY(dynamic_cast<CFTFilledBasicShape*>(back.get()));
        QCOMPARE(int(back->getType()), 22);
        // The value passes through a float on reading, so it equals 0.2f widened to double and not
        // 0.2.
        QCOMPARE(back->GetCurveRadius(), double(0.2f));
        QVERIFY(back->IsFlipY() && !back->IsFlipX());
        QCOMPARE(written(*back).value("Class ID").toString(), QStringLiteral("Filled Square Field"));
    }

    void archivedValuesOutOfRange()
    {
        CFTBoxField box(nullptr);
        QVERIFY(box.Serialize(
            reading({{"Component Type", "16"}, {"Side Count", "1e12"}, {"Curve Radius", "1e999"}}), nullptr));
        // The count is stored without a limit, rounded only by the float. It is cut down where the
        // outline is built, which is why the bounds below stay finite.
        QCOMPARE(box.GetSideCount(), double(float(1e12)));
        QCOMPARE(box.GetCurveRadius(), 0.5); // infinite counts as missing
        QVERIFY(finite(box.GetPath(nullptr).boundingRect()));
    }

    // Every kind drawn through the off-screen renderer; SW_SHAPES_PNG_DIR keeps
    // the pictures for a look.
    void everyKindRenders()
    {
        // Empty unless the variable is set, and then no picture is written.
        const QString keep = qEnvironmentVariable("SW_SHAPES_PNG_DIR");
        for (int type : {1,  8,  9,  10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23,
                         24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39}) {
            auto box = shape(type, QRectF(10, 10, 80, 60));
            const CDDColor orange(1, 0.5f, 0, 1);
            box->SetFillColor(&orange);
            box->SetLineWidth(2);
            // Two pixels per point make 200 x 160 pixels, so the loop below, stepping by 2, takes
            // one sample per point.
            const QImage image = rendered({box.get()}, QSizeF(100, 80), 2.0);
            QVERIFY(!image.isNull());
            int painted = 0;
            for (int y = 0; y < image.height(); y += 2)
                for (int x = 0; x < image.width(); x += 2)
                    painted += qAlpha(image.pixel(x, y)) > 0;
            // A low threshold, because a line covers only a thin strip of the image. The message
            // names the kind that failed.
            QVERIFY2(painted > 20, qPrintable(QString::number(type)));
            if (!keep.isEmpty() && QDir().mkpath(keep))
                image.save(QStringLiteral("%1/shape-%2.png").arg(keep).arg(type));
        }
    }

private:
    // Both results are worked out before either is stored, since each needs the old x and y.
    // Turning (1, 0) by a quarter gives (0, 1).
    static void rotatePointBy(double* x, double* y, double angle)
    {
        const double c = std::cos(angle), s = std::sin(angle);
        const double nx = *x * c - *y * s, ny = *x * s + *y * c;
        *x = nx;
        *y = ny;
    }
    // Turns a page point about the component's centre by the component's present angle, so the
    // angle has to be set before the call.
    static void rotatePointForTest(double* x, double* y, const CFTComponent* c)
    {
        const double cx = c->GetOriginX() + c->GetSizeX() / 2, cy = c->GetOriginY() + c->GetSizeY() / 2;
        double dx = *x - cx, dy = *y - cy;
        rotatePointBy(&dx, &dy, c->GetAngle());
        *x = cx + dx;
        *y = cy + dy;
    }
};

SW_TEST(TestBoxField)
#include "tst_boxfield.moc"
