// Drag geometry and snapping of the editing view: the search of one value, a
// move step of the selection, a handle step of one component or of a group,
// and what the disc view offers as targets (components, linked-text frames,
// the side's guidelines, the element's edges).
#include "TestSupport.h"
#include "kernel/components/CFTFilledBasicShape.h"
#include "kernel/components/CFTTextBlock.h"
#include "kernel/components/CFTTextExt.h"
#include "kernel/document/CFTCDDocument.h"
#include "kernel/document/CFTDocumentController.h"
#include "kernel/document/CFTLayoutGuideline.h"
#include "kernel/view/CFTCDView.h"
#include "kernel/view/SnapIndex.h"

#include <QLineF>
#include <QPointF>
#include <QRectF>

#include <array>

namespace {

using Rects = QList<QRectF>;

// Drives the snapping of the editing view without a window: each test places rectangles on a
// design element, performs one or more drag steps on the view and compares positions, corrections,
// shown lines and the returned flag. The lowest level, the search of one value in a table, is
// tested on its own against both the linear search and the sorted index. The other tests go
// through a Desk, which owns the element and the view; the view fills its tables of moving edges
// and target edges, looks for the nearest target and corrects the step. The order in which targets
// enter the tables matters, because it settles ties.
constexpr int kSnapped = ViewResult::kSnapLinesChanged;

// The disc view with its snap tables open to the test.
class ProbedView : public CFTCDView
{
public:
    using CFTCDView::CFTCDView;
    // Hands out a reference, not a copy, so a test that holds it sees the tables as the latest
    // step filled them.
    const SnapTables& tables() const { return mSnap; }
};

// One design element of a type and size inside a controller, components made
// from rectangles (bottom first), and a view at zoom 1 on it.
struct Desk
{
    // The default disc label offers no edges of its own as targets, so tests that use it see only
    // components and guidelines. Tests that need the element's edges ask for a cover, 200 by 100.
    explicit Desk(int type = kDocumentDiscLabel, QSizeF size = {200, 100})
    {
        element->setDocumentType(documentType(type));
        element->setSize(size.width(), size.height());
        controller.AddDocument(element);
        view.mZoom = 1;
    }

    // The shape goes to side 0 of the element. Later shapes lie above earlier ones, and that order
    // also ranks them as snap targets.
    CFTComponent* add(const QRectF& r)
    {
        auto* shape = new CFTFilledBasicShape(r.x(), r.y(), r.width(), r.height(), element->getDefaultBox());
        element->AddObject(shape, 0, false);
        return shape;
    }
    // The last one becomes the selected, current component.
    CFTComponent* addAll(const Rects& rects)
    {
        // The list must hold at least one rectangle, since the last component made is selected and
        // made current without a check.
        CFTComponent* last = nullptr;
        for (const QRectF& r : rects)
            last = add(r);
        view.select(last);
        view.mCurrentComponent = last;
        return last;
    }
    CFTLayoutGuideline* addGuideline(guidelineType type, double position)
    {
        auto* guideline = new CFTLayoutGuideline(type, position);
        element->AddLayoutGuideline(guideline, 0);
        return guideline;
    }
    // Does what a press on a handle does: it notes the handle and the operation, then starts the
    // operation on the selected components. Call it after the selection is complete, because a
    // component selected later would not have been started.
    void startResize(int dot, int modifiers = 0)
    {
        view.mCurrentDot = dot;
        view.mOperation = ViewOper::kResizing;
        for (CFTComponent* c : view.mSelection)
            c->StartOperation(operMode(ViewOper::kResizing), &view, modifiers, dot);
    }

    // A hidden line comes back as a null QLineF, so one comparison in a test checks both the flag
    // and the coordinates.
    QLineF verticalLine() const
    {
        if (!view.mVerticalSnapShown)
            return {};
        return {view.mVerticalSnapX, view.mVerticalSnapTop, view.mVerticalSnapX, view.mVerticalSnapBottom};
    }
    QLineF horizontalLine() const
    {
        if (!view.mHorizontalSnapShown)
            return {};
        return {view.mHorizontalSnapLeft, view.mHorizontalSnapY, view.mHorizontalSnapRight,
                view.mHorizontalSnapY};
    }

    // Members are built in this order and destroyed in reverse: the view is given the controller's
    // address, so the controller has to exist before it and outlive it.
    CFTDocumentController controller; // owns the element
    CFTCDDocument* element = new CFTCDDocument;
    ProbedView view{&controller};
};

// Reads the component's own origin and size, which describe its unturned frame.
QRectF boundsOf(const CFTComponent* c)
{
    return {c->GetOriginX(), c->GetOriginY(), c->GetSizeX(), c->GetSizeY()};
}

} // namespace

class TestSnapping : public QObject
{
    Q_OBJECT
private slots:
    // ---- getSnap

    void getSnap_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QList<double>>("entries");
        QTest::addColumn<QList<int>>("owners"); // consecutive equal owners form one run
        QTest::addColumn<double>("tolerance");
        QTest::addColumn<double>("correction");
        QTest::addColumn<int>("hit"); // owner, -1 for none

        QTest::newRow("empty table") << 10.0 << QList<double>{} << QList<int>{} << 4.5 << 0.0 << -1;
        // A tolerance of 0 switches snapping off altogether: even an entry equal to the value is
        // no hit.
        QTest::newRow("no tolerance") << 10.0 << QList<double>{10} << QList<int>{0} << 0.0 << 0.0 << -1;
        QTest::newRow("negative tolerance")
            << 10.0 << QList<double>{11} << QList<int>{0} << -4.5 << 0.0 << -1;
        QTest::newRow("outside the window") << 10.0 << QList<double>{15} << QList<int>{0} << 4.5 << 0.0 << -1;
        // The distance is exactly 4.5 and must be less than the tolerance to count. All numbers of
        // this row are exact as floats, so rounding does not blur the edge.
        QTest::newRow("on the window's edge: strict")
            << 10.0 << QList<double>{14.5} << QList<int>{0} << 4.5 << 0.0 << -1;
        QTest::newRow("on the window's lower edge: strict")
            << 10.0 << QList<double>{5.5} << QList<int>{0} << 4.5 << 0.0 << -1;
        QTest::newRow("inside, towards larger")
            << 10.0 << QList<double>{13} << QList<int>{0} << 4.5 << 3.0 << 0;
        QTest::newRow("inside, towards smaller")
            << 10.0 << QList<double>{7} << QList<int>{0} << 4.5 << -3.0 << 0;
        // The correction is 0 just as for a miss; only the returned object tells the two apart.
        QTest::newRow("exact is a hit") << 10.0 << QList<double>{10} << QList<int>{0} << 4.5 << 0.0 << 0;
        QTest::newRow("exact, then another in reach")
            << 10.0 << QList<double>{10, 12} << QList<int>{0, 1} << 4.5 << 0.0 << 0;
        // The entry 12 is found first with a correction of 2, but the later exact entry still
        // replaces it, because 0 is strictly nearer.
        QTest::newRow("another in reach, then exact")
            << 10.0 << QList<double>{12, 10} << QList<int>{0, 1} << 4.5 << 0.0 << 1;
        QTest::newRow("nearest of several")
            << 10.0 << QList<double>{13, 11, 8.5} << QList<int>{0, 1, 2} << 4.5 << 1.0 << 1;
        // 8 and 12 are both 2 away from 10. A later entry must be strictly nearer to win, so the
        // first one stays, whichever side it lies on.
        QTest::newRow("tie: the earlier, below")
            << 10.0 << QList<double>{8, 12} << QList<int>{0, 1} << 4.5 << -2.0 << 0;
        QTest::newRow("tie: the earlier, above")
            << 10.0 << QList<double>{12, 8} << QList<int>{0, 1} << 4.5 << 2.0 << 0;
        // The value 51.5 is 1.5 from 50 and 0.5 from 52. The hit is the third entry but the second
        // run, so the search has to map entry positions to runs by their counts.
        QTest::newRow("runs: a value of the second run")
            << 51.5 << QList<double>{0, 50, 52} << QList<int>{0, 0, 1} << 4.5 << 0.5 << 1;
        QTest::newRow("runs: the first run's second value")
            << 49.0 << QList<double>{0, 50, 52} << QList<int>{0, 0, 1} << 4.5 << 1.0 << 0;
        QTest::newRow("the same value twice: the earlier object")
            << 10.0 << QList<double>{12, 12} << QList<int>{0, 1} << 4.5 << 2.0 << 0;
        // Four entries are in reach of 50: 46, 47, 53 and 54.4. The nearest are 47 and 53, both 3
        // away, and 47 stands earlier, so the correction is -3 and the owner is 1.
        QTest::newRow("crowded: the nearest in reach, the earlier of a tie")
            << 50.0 << QList<double>{0, 10, 46, 47, 53, 54.4, 60, 100} << QList<int>{0, 0, 1, 1, 2, 2, 2, 2}
            << 4.5 << -3.0 << 1;
        // The hit is the fifth entry; the two runs before it hold two entries each, so the owner
        // comes out right only if both counts are added.
        QTest::newRow("runs: a third run after a long one")
            << 99.0 << QList<double>{0, 50, 60, 70, 100} << QList<int>{0, 0, 1, 1, 2} << 4.5 << 1.0 << 2;
    }
    void getSnap()
    {
        QFETCH(double, value);
        QFETCH(QList<double>, entries);
        QFETCH(QList<int>, owners);
        QFETCH(double, tolerance);
        QFETCH(double, correction);
        QFETCH(int, hit);
        // Owner numbers in the rows index this array, so they must lie between 0 and 2. The
        // objects serve only as addresses to compare.
        std::array<CFTLayoutGuideline, 3> objects;
        SnapTable table;
        for (int i = 0; i < entries.size(); ++i) {
            const CFTSnapObject* owner = &objects[size_t(owners[i])];
            table.values.push_back(float(entries[i]));
            // Only neighbouring entries with the same owner share a run, so the sum of the run
            // counts equals the number of values.
            if (!table.runs.empty() && table.runs.back().object == owner)
                ++table.runs.back().count;
            else
                table.runs.push_back({owner, 1});
        }
        // Starts on a real object, so a search that leaves the pointer alone on a miss fails the
        // rows that expect none.
        const CFTSnapObject* found = &objects[0]; // must be overwritten
        QCOMPARE(CFTACoreView::getSnap(float(value), table, float(tolerance), &found), float(correction));
        QCOMPARE(found, hit < 0 ? nullptr : &objects[size_t(hit)]);
        // The hit pointer is optional.
        QCOMPARE(CFTACoreView::getSnap(float(value), table, float(tolerance), nullptr), float(correction));
        // The sorted index of a group move answers the same.
        SnapIndex index;
        // The index is sorted by value, yet it has to keep the table's order for ties and the
        // owners of the entries. Running it on the same rows holds both searches to the same
        // answers.
        index.build(table);
        found = &objects[0];
        QCOMPARE(index.find(float(value), float(tolerance), &found), float(correction));
        QCOMPARE(found, hit < 0 ? nullptr : &objects[size_t(hit)]);
    }

    // ---- a move step

    void moveSelected_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<Rects>("components"); // the last one is moved
        QTest::addColumn<QPointF>("step");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QPointF>("origin");
        QTest::addColumn<QPointF>("correction");
        QTest::addColumn<QLineF>("vertical");
        QTest::addColumn<QLineF>("horizontal");
        QTest::addColumn<int>("result");

        // B starts at x 100, so a step of -48 brings its left edge to 52, 2 right of A's right
        // edge at 50. Most rows are variations of this one.
        const int disc = kDocumentDiscLabel, cover = kDocumentCover;
        const QRectF a(0, 0, 50, 50), b(100, 0, 40, 40);
        const int command = ViewModifier::kCommand;
        QTest::newRow("onto A's right edge")
            << disc << Rects{a, b} << QPointF(-48, 0) << 0 << QPointF(50, 0) << QPointF(-2, 0)
            << QLineF(50, 0, 50, 50) << QLineF() << kSnapped;
        QTest::newRow("command: no snap") << disc << Rects{a, b} << QPointF(-48, 0) << command
                                          << QPointF(52, 0) << QPointF(0, 0) << QLineF() << QLineF() << 0;
        // Nothing has to be corrected, but the alignment is still shown: the line appears and the
        // result is the same as for a real snap.
        QTest::newRow("exactly on A's edge")
            << disc << Rects{a, b} << QPointF(-50, 0) << 0 << QPointF(50, 0) << QPointF(0, 0)
            << QLineF(50, 0, 50, 50) << QLineF() << kSnapped;
        // The other component's right edge at 52 is 2 away. Moving there would pull B off an
        // alignment it already has, so the distance of 0 to A's edge has to win.
        QTest::newRow("on a target, another in reach: stays")
            << disc << Rects{a, QRectF(0, 100, 52, 20), b} << QPointF(-50, 0) << 0 << QPointF(50, 0)
            << QPointF(0, 0) << QLineF(50, 0, 50, 50) << QLineF() << kSnapped;
        QTest::newRow("out of reach") << disc << Rects{a, b} << QPointF(-30, 0) << 0 << QPointF(70, 0)
                                      << QPointF(0, 0) << QLineF() << QLineF() << 0;
        // B's left edge lands at 52, between A's right edge (50) and C's left edge (54).
        const QRectF c(54, 60, 20, 30);
        QTest::newRow("tie: the lower component")
            << disc << Rects{a, c, b} << QPointF(-48, 0) << 0 << QPointF(50, 0) << QPointF(-2, 0)
            << QLineF(50, 0, 50, 50) << QLineF() << kSnapped;
        // The same three rectangles with A and C exchanged in depth: now C's left edge at 54 wins
        // and the correction turns to +2. The line spans both components, from B's top at 0 to C's
        // bottom at 90.
        QTest::newRow("tie: the lower component, swapped")
            << disc << Rects{c, a, b} << QPointF(-48, 0) << 0 << QPointF(54, 0) << QPointF(2, 0)
            << QLineF(54, 0, 54, 90) << QLineF() << kSnapped;
        // Each axis is corrected by itself. The lines end at 90, the far edges of the moved
        // component after the snap (50 + 40), not at 92, where the uncorrected step would put
        // them.
        QTest::newRow("both axes") << disc << Rects{a, QRectF(100, 100, 40, 40)} << QPointF(-48, -48) << 0
                                   << QPointF(50, 50) << QPointF(-2, -2) << QLineF(50, 0, 50, 90)
                                   << QLineF(0, 50, 90, 50) << kSnapped;
        // The step has no y part: B's top, 2 below A's, is left alone.
        QTest::newRow("an axis without a step does not snap")
            << disc << Rects{a, QRectF(100, 2, 40, 40)} << QPointF(-48, 0) << 0 << QPointF(50, 2)
            << QPointF(-2, 0) << QLineF(50, 0, 50, 50) << QLineF() << kSnapped;
        QTest::newRow("nor without an x part: B's left, 2 right of A's, stays")
            << disc << Rects{a, QRectF(2, 100, 40, 40)} << QPointF(0, -48) << 0 << QPointF(2, 50)
            << QPointF(0, -2) << QLineF() << QLineF(0, 50, 50, 50) << kSnapped;
        // The left edge lands at 2 and is drawn to 0. A line on the element's own edge runs along
        // the whole side, here from 0 to 100.
        QTest::newRow("a card's left edge")
            << cover << Rects{QRectF(10, 30, 20, 20)} << QPointF(-8, 0) << 0 << QPointF(0, 30)
            << QPointF(-2, 0) << QLineF(0, 0, 0, 100) << QLineF() << kSnapped;
        // It is the bottom edge of the component that snaps: 90 + 8 = 98 goes to 100, which puts
        // the origin at 80.
        QTest::newRow("a card's bottom edge")
            << cover << Rects{QRectF(30, 70, 20, 20)} << QPointF(0, 8) << 0 << QPointF(30, 80)
            << QPointF(0, 2) << QLineF() << QLineF(0, 100, 200, 100) << kSnapped;
        QTest::newRow("a disc's edges offer none")
            << disc << Rects{QRectF(10, 30, 20, 20)} << QPointF(-8, 0) << 0 << QPointF(2, 30) << QPointF(0, 0)
            << QLineF() << QLineF() << 0;
    }
    void moveSelected()
    {
        QFETCH(int, type);
        QFETCH(Rects, components);
        QFETCH(QPointF, step);
        QFETCH(int, modifiers);
        QFETCH(QPointF, origin);
        QFETCH(QPointF, correction);
        QFETCH(QLineF, vertical);
        QFETCH(QLineF, horizontal);
        QFETCH(int, result);
        Desk desk(type);
        CFTComponent* moved = desk.addAll(components);
        // The start value of 99 shows that the corrections are written in all cases, also as 0
        // when nothing snaps.
        double cx = 99, cy = 99;
        QCOMPARE(desk.view.MoveSelected(step.x(), step.y(), modifiers, &cx, &cy), result);
        QCOMPARE(QPointF(moved->GetOriginX(), moved->GetOriginY()), origin);
        QCOMPARE(QPointF(cx, cy), correction);
        QCOMPARE(desk.verticalLine(), vertical);
        QCOMPARE(desk.horizontalLine(), horizontal);
    }

    // A group's many edges are searched through the sorted targets: the same
    // snaps as for one component, ties and exact alignments included.
    void groupMove_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<double>("step");
        QTest::addColumn<double>("x");
        QTest::addColumn<QLineF>("vertical");
        // One mover and twelve movers must give identical results, so the way the targets are
        // searched makes no visible difference.
        for (int count : {1, 12}) {
            const QByteArray n = QByteArray::number(count);
            // Both targets are 2 away from 52 and the lower one wins. The line ends at 220 even
            // with twelve movers: it reaches the bottom of the first one (200 + 20), not the end
            // of the whole column at 550.
            QTest::newRow(n + " moving, tie: the lower target")
                << count << -48.0 << 50.0 << QLineF(50, 0, 50, 220);
            QTest::newRow(n + " moving, exact") << count << -46.0 << 54.0 << QLineF(54, 60, 54, 220);
            QTest::newRow(n + " moving, out of reach") << count << -20.0 << 80.0 << QLineF();
        }
    }
    void groupMove()
    {
        QFETCH(int, count);
        QFETCH(double, step);
        QFETCH(double, x);
        QFETCH(QLineF, vertical);
        Desk desk;
        desk.add(QRectF(0, 0, 50, 50));
        desk.add(QRectF(54, 60, 20, 30));
        // The movers share their x and are spaced 30 apart, so they all offer the same left and
        // right edges and only their order can decide which one the line is drawn to.
        for (int i = 0; i < count; ++i)
            desk.view.select(desk.add(QRectF(100, 200 + 30 * i, 40, 20)));
        desk.view.MoveSelected(step, 0, 0, nullptr, nullptr);
        // The group gets one common correction, so its members keep their distances from each
        // other.
        for (const CFTComponent* moved : desk.view.mSelection)
            QCOMPARE(moved->GetOriginX(), x);
        QCOMPARE(desk.verticalLine(), vertical);
    }

    void circularLabelsOfferNoEdges_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("snaps");
        QTest::newRow("disc") << int(kDocumentDiscLabel) << false;
        QTest::newRow("mini disc") << int(kDocumentMiniDisc) << false;
        QTest::newRow("LightScribe full") << int(kDocumentLightScribeFull) << false;
        QTest::newRow("LightScribe content") << int(kDocumentLightScribeContent) << false;
        QTest::newRow("LightScribe title") << int(kDocumentLightScribeTitle) << false;
        QTest::newRow("label") << int(kDocumentLabel) << true;
        QTest::newRow("Labelflash") << int(kDocumentLabelFlashFull) << true;
        QTest::newRow("VHS face") << int(kDocumentVHSFace) << true;
    }
    // The step brings the left edge from 10 to 2. If the element offers its left edge at 0 the
    // component is drawn to it; on a circular label it stays at 2.
    void circularLabelsOfferNoEdges()
    {
        QFETCH(int, type);
        QFETCH(bool, snaps);
        Desk desk(type);
        CFTComponent* moved = desk.addAll({QRectF(10, 30, 20, 20)});
        desk.view.MoveSelected(-8, 0, 0, nullptr, nullptr);
        QCOMPARE(moved->GetOriginX(), snaps ? 0.0 : 2.0);
    }

    // ---- guidelines and the order of the targets

    void guidelines_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("locked");
        QTest::addColumn<bool>("visible");
        QTest::addColumn<double>("x");
        QTest::addColumn<QLineF>("vertical");
        // The moved edge lands at 52 and goes to 50. Unlike a line on the card's edge, this one
        // covers only the moved component, from 0 to 40.
        QTest::newRow("vertical guideline")
            << int(kGuidelineVertical) << false << true << 50.0 << QLineF(50, 0, 50, 40);
        QTest::newRow("locked still aligns")
            << int(kGuidelineVertical) << true << true << 50.0 << QLineF(50, 0, 50, 40);
        QTest::newRow("hidden offers nothing")
            << int(kGuidelineVertical) << false << false << 52.0 << QLineF();
        QTest::newRow("a horizontal one is no x target")
            << int(kGuidelineHorizontal) << false << true << 52.0 << QLineF();
    }
    void guidelines()
    {
        QFETCH(int, type);
        QFETCH(bool, locked);
        QFETCH(bool, visible);
        QFETCH(double, x);
        QFETCH(QLineF, vertical);
        Desk desk;
        CFTComponent* moved = desk.addAll({QRectF(100, 0, 40, 40)});
        CFTLayoutGuideline* guideline = desk.addGuideline(guidelineType(type), 50);
        if (locked)
            guideline->Lock();
        // Visibility belongs to the element, not to the single guideline, and hiding removes the
        // guidelines as targets. Locking does not.
        desk.element->SetLayoutGuidelinesVisible(visible);
        desk.view.MoveSelected(-48, 0, 0, nullptr, nullptr);
        QCOMPARE(moved->GetOriginX(), x);
        QCOMPARE(desk.verticalLine(), vertical);
    }

    // Equal distances go to the earlier target: components, then guidelines, then the element.
    void targetOrder_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<Rects>("components"); // the last one is moved 2 from both targets
        QTest::addColumn<double>("guideline");
        QTest::addColumn<QPointF>("step");
        QTest::addColumn<double>("x");
        const QRectF b(100, 0, 40, 40);
        // B's left edge lands at 50, exactly between the component's edge at 48 and the guideline
        // at 52. The next row exchanges the two values, so neither the lower number nor the side
        // explains the result, only the kind of target.
        QTest::newRow("component at 48 before guideline at 52")
            << int(kDocumentDiscLabel) << Rects{QRectF(0, 0, 48, 10), b} << 52.0 << QPointF(-50, 0) << 48.0;
        QTest::newRow("component at 52 before guideline at 48")
            << int(kDocumentDiscLabel) << Rects{QRectF(0, 0, 52, 10), b} << 48.0 << QPointF(-50, 0) << 52.0;
        // The left edge lands at 2, between the card's edge at 0 and the guideline at 4. Going to
        // 4 shows that the guideline is ranked before the element.
        QTest::newRow("guideline at 4 before the card's edge at 0")
            << int(kDocumentCover) << Rects{QRectF(10, 30, 20, 20)} << 4.0 << QPointF(-8, 0) << 4.0;
    }
    void targetOrder()
    {
        QFETCH(int, type);
        QFETCH(Rects, components);
        QFETCH(double, guideline);
        QFETCH(QPointF, step);
        QFETCH(double, x);
        Desk desk(type);
        CFTComponent* moved = desk.addAll(components);
        desk.addGuideline(kGuidelineVertical, guideline);
        desk.view.MoveSelected(step.x(), step.y(), 0, nullptr, nullptr);
        QCOMPARE(moved->GetOriginX(), x);
    }

    // A dragged guideline moves freely: nothing snaps while one is current.
    void draggedGuidelineDoesNotSnap()
    {
        Desk desk;
        desk.addAll({QRectF(0, 0, 50, 50)});
        // addAll() has selected the component, which would otherwise be part of the step. It stays
        // on the element as a possible target.
        desk.view.mSelection.clear();
        CFTLayoutGuideline* guideline = desk.addGuideline(kGuidelineVertical, 60);
        desk.view.mCurrentGuideline = guideline;
        double cx = 99;
        QCOMPARE(desk.view.MoveSelected(-8, 0, 0, &cx, nullptr), 0);
        // 60 - 8 = 52 is only 2 from the component's right edge at 50, a distance at which a
        // component would have snapped.
        QCOMPARE(guideline->getPosition(), 52.0);
        QCOMPARE(cx, 0.0);
    }

    // ---- a handle step of one component

    void resizeSnaps_data()
    {
        QTest::addColumn<Rects>("components"); // the last one is resized
        QTest::addColumn<int>("dot");
        QTest::addColumn<QPointF>("step");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QRectF>("rect");
        QTest::addColumn<QPointF>("correction");
        QTest::addColumn<QLineF>("vertical");
        QTest::addColumn<QLineF>("horizontal");
        QTest::addColumn<int>("result");
        const QRectF a(0, 0, 50, 50), b(100, 0, 40, 40);
        // The right edge at 140 stays fixed while the left one goes to 52 and then 50, so the
        // width grows to 90, not to the 88 of the raw step.
        QTest::newRow("left edge towards smaller x")
            << Rects{a, b} << int(ViewDot::kLeftMiddle) << QPointF(-48, 0) << 0 << QRectF(50, 0, 90, 40)
            << QPointF(-2, 0) << QLineF(50, 0, 50, 50) << QLineF() << kSnapped;
        // The line covers the target's own height, 10 to 70, although the resized component
        // reaches up to 0: in a resize the line joins the target and the handle, not the whole
        // component.
        QTest::newRow("right edge towards larger x")
            << Rects{QRectF(150, 10, 20, 60), b} << int(ViewDot::kRightMiddle) << QPointF(8, 0) << 0
            << QRectF(100, 0, 50, 40) << QPointF(2, 0) << QLineF(150, 10, 150, 70) << QLineF() << kSnapped;
        // The top lands at 52 and goes to 50, so the height becomes 120 - 50 = 70. The line starts
        // at A's left edge at 0 and ends at the handle's x at 140.
        QTest::newRow("top edge towards smaller y")
            << Rects{a, QRectF(100, 80, 40, 40)} << int(ViewDot::kTopMiddle) << QPointF(0, -28) << 0
            << QRectF(100, 50, 40, 70) << QPointF(0, -2) << QLineF() << QLineF(0, 50, 140, 50) << kSnapped;
        QTest::newRow("exactly on a target")
            << Rects{a, b} << int(ViewDot::kLeftMiddle) << QPointF(-50, 0) << 0 << QRectF(50, 0, 90, 40)
            << QPointF(0, 0) << QLineF(50, 0, 50, 50) << QLineF() << kSnapped;
        QTest::newRow("command: no snap")
            << Rects{a, b} << int(ViewDot::kLeftMiddle) << QPointF(-48, 0) << int(ViewModifier::kCommand)
            << QRectF(52, 0, 88, 40) << QPointF(0, 0) << QLineF() << QLineF() << 0;
        // The handle's x (the right edge, 140) comes to 48, in reach of A's 50.
        QTest::newRow("a middle handle does not snap across its edge")
            << Rects{a, QRectF(100, 80, 40, 40)} << int(ViewDot::kTopMiddle) << QPointF(-92, -28) << 0
            << QRectF(100, 50, 40, 70) << QPointF(0, -2) << QLineF() << QLineF(0, 50, 50, 50) << kSnapped;
        // The right edge lands at 104, 4 from the component's own left edge at 100. That is close
        // enough to snap if the resized component were among the targets, and the width would
        // collapse to 0.
        QTest::newRow("its own edges are no targets")
            << Rects{b} << int(ViewDot::kRightMiddle) << QPointF(-36, 0) << 0 << QRectF(100, 0, 4, 40)
            << QPointF(0, 0) << QLineF() << QLineF() << 0;
    }
    void resizeSnaps()
    {
        QFETCH(Rects, components);
        QFETCH(int, dot);
        QFETCH(QPointF, step);
        QFETCH(int, modifiers);
        QFETCH(QRectF, rect);
        QFETCH(QPointF, correction);
        QFETCH(QLineF, vertical);
        QFETCH(QLineF, horizontal);
        QFETCH(int, result);
        Desk desk;
        CFTComponent* resized = desk.addAll(components);
        desk.startResize(dot, modifiers);
        double cx = 99, cy = 99;
        // Position, correction and lines are checked after this single step, so the rows describe
        // the first step after a press.
        QCOMPARE(desk.view.MoveOperObjectDot(step.x(), step.y(), modifiers, step.x(), step.y(), &cx, &cy),
                 result);
        QCOMPARE(boundsOf(resized), rect);
        QCOMPARE(QPointF(cx, cy), correction);
        QCOMPARE(desk.verticalLine(), vertical);
        QCOMPARE(desk.horizontalLine(), horizontal);
    }

    // A turned component's middle handle moves both coordinates, so it snaps on both axes.
    void turnedHandleSnapsAcrossItsEdge()
    {
        Desk desk;
        desk.add(QRectF(0, 0, 50, 50));
        CFTComponent* turned = desk.addAll({QRectF(100, 100, 40, 40)});
        turned->SetAngle(0.3);
        desk.startResize(ViewDot::kTopMiddle);
        double px = 0, py = 0;
        // The handle of a turned component does not lie on its unturned frame, so its place is
        // asked for after the angle is set and the step is worked out from that.
        turned->GetDotCoord(ViewDot::kTopMiddle, &px, &py);
        const double dx = 52 - px; // the handle comes 2 right of A's right edge
        double cx = 99, cy = 99;
        QCOMPARE(desk.view.MoveOperObjectDot(dx, 0, 0, dx, 0, &cx, &cy), kSnapped);
        QCOMPARE(cx, -2.0);
        QCOMPARE(cy, 0.0);
        QVERIFY(desk.view.mVerticalSnapShown);
        // The line stands on A's right edge, to which the handle was drawn back from 52.
        QCOMPARE(desk.view.mVerticalSnapX, 50.0f);
    }

    // A line shown at one step and gone at the next is reported, so the
    // canvas erases it then rather than at the release.
    void lineDisappearing_data()
    {
        QTest::addColumn<bool>("resize");
        QTest::addColumn<double>("second");
        QTest::addColumn<int>("modifiers");
        QTest::newRow("move, out of reach") << false << 20.0 << 0;
        // The edge has snapped to 50, and a step of -1 leaves it at 49, well within reach. Only
        // the command key can make the line vanish here.
        QTest::newRow("move, command") << false << -1.0 << int(ViewModifier::kCommand);
        QTest::newRow("resize, out of reach") << true << 20.0 << 0;
        QTest::newRow("resize, command") << true << -1.0 << int(ViewModifier::kCommand);
    }
    void lineDisappearing()
    {
        QFETCH(bool, resize);
        QFETCH(double, second);
        QFETCH(int, modifiers);
        Desk desk;
        desk.addAll({QRectF(0, 0, 50, 50), QRectF(100, 0, 40, 40)});
        if (resize)
            desk.startResize(ViewDot::kLeftMiddle);
        // One lambda drives both kinds of drag, so the same sequence of three steps and the same
        // checks apply to moving and resizing.
        const auto step = [&](double dx, int m) {
            return resize ? desk.view.MoveOperObjectDot(dx, 0, m, 0, 0, nullptr, nullptr)
                          : desk.view.MoveSelected(dx, 0, m, nullptr, nullptr);
        };
        QCOMPARE(step(-48, 0), kSnapped);
        QVERIFY(desk.view.mVerticalSnapShown);
        // The second flag holds what was shown before the step. The step compares the two, which
        // is how a line that has just gone can still be reported.
        QVERIFY(!desk.view.mVerticalSnapShownBefore);
        // No line is shown after this step, yet the result is the same as for a snap: it reports
        // that the lines changed or need drawing, not that something has snapped.
        QCOMPARE(step(second, modifiers), kSnapped);
        QVERIFY(!desk.view.mVerticalSnapShown);
        QVERIFY(desk.view.mVerticalSnapShownBefore);
        // With no line before or after, there is nothing to redraw and the result drops to 0.
        QCOMPARE(step(20, 0), 0);
        QVERIFY(!desk.view.mVerticalSnapShown);
        QVERIFY(!desk.view.mVerticalSnapShownBefore);
    }

    // ---- a handle step of a group

    void groupResize_data()
    {
        QTest::addColumn<int>("dot");
        QTest::addColumn<QPointF>("step");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QRectF>("group");
        QTest::addColumn<QRectF>("first");
        QTest::addColumn<QRectF>("second");
        const int shift = ViewModifier::kShift;
        // The group of A (0, 0, 50, 50) and B (100, 0, 40, 40) is 140 x 50.
        QTest::newRow("corner keeps the ratio")
            << int(ViewDot::kBottomRight) << QPointF(14, 0) << 0 << QRectF(0, 0, 154, 55)
            << QRectF(0, 0, 55, 55) << QRectF(110, 0, 44, 44);
        QTest::newRow("corner with shift: free")
            << int(ViewDot::kBottomRight) << QPointF(14, 0) << shift << QRectF(0, 0, 154, 50)
            << QRectF(0, 0, 55, 50) << QRectF(110, 0, 44, 40);
        // The bottom edge is the fixed one for a top corner, so the extra 5 of height goes upwards
        // and the top moves to -5.
        QTest::newRow("rising-diagonal corner")
            << int(ViewDot::kTopRight) << QPointF(14, 0) << 0 << QRectF(0, -5, 154, 55)
            << QRectF(0, -5, 55, 55) << QRectF(110, -5, 44, 44);
        // The card's right edge at 200 is within reach of 196, yet the group does not snap.
        QTest::newRow("never snaps") << int(ViewDot::kRightMiddle) << QPointF(56, 0) << 0
                                     << QRectF(0, 0, 196, 50) << QRectF(0, 0, 70, 50)
                                     << QRectF(140, 0, 56, 40);
    }
    void groupResize()
    {
        QFETCH(int, dot);
        QFETCH(QPointF, step);
        QFETCH(int, modifiers);
        QFETCH(QRectF, group);
        QFETCH(QRectF, first);
        QFETCH(QRectF, second);
        Desk desk(kDocumentCover);
        CFTComponent* a = desk.add(QRectF(0, 0, 50, 50));
        // B is made the current component and A joins the selection afterwards; the step still has
        // to resize the group, not only the current component.
        CFTComponent* b = desk.addAll({QRectF(100, 0, 40, 40)}); // pressed on a group handle over B
        desk.view.select(a);
        // The frame is set by hand to the bounds of both components before the operation starts,
        // because the step scales the members by the change of this frame.
        desk.view.mGroupX = 0, desk.view.mGroupY = 0, desk.view.mGroupW = 140, desk.view.mGroupH = 50;
        desk.startResize(dot, modifiers);
        // A line left from an earlier step stays as it was.
        desk.view.mVerticalSnapShown = true;
        double cx = 99, cy = 99;
        // The result is 0 although a line is marked as shown, so a group resize leaves the snap
        // state alone instead of clearing it.
        QCOMPARE(desk.view.MoveOperObjectDot(step.x(), step.y(), modifiers, step.x(), step.y(), &cx, &cy), 0);
        QCOMPARE(desk.view.groupRect(), group);
        QCOMPARE(boundsOf(a), first);
        QCOMPARE(boundsOf(b), second);
        QCOMPARE(QPointF(cx, cy), QPointF(0, 0));
        QVERIFY(desk.view.mVerticalSnapShown);
        QVERIFY(!desk.view.mHorizontalSnapShown);
    }

    void groupDraggedPastItsEdgeRenumbersTheDot()
    {
        Desk desk;
        desk.add(QRectF(0, 0, 50, 50));
        desk.addAll({QRectF(100, 0, 40, 40)});
        // The front of the list is the lowest component, the first one added. Selecting it makes a
        // group of two.
        desk.view.select(desk.element->GetComponents(0, false).front());
        desk.view.mGroupX = 0, desk.view.mGroupY = 0, desk.view.mGroupW = 140, desk.view.mGroupH = 50;
        desk.startResize(ViewDot::kRightMiddle);
        // The right edge goes from 140 to -20, past the left edge at 0. The frame is turned over
        // to x -20 and width 20, and the grabbed handle is then the left one, so the next step
        // goes on from the proper side.
        desk.view.MoveOperObjectDot(-160, 0, 0, 0, 0, nullptr, nullptr);
        QCOMPARE(desk.view.mCurrentDot, int(ViewDot::kLeftMiddle));
        QCOMPARE(desk.view.groupRect(), QRectF(-20, 0, 20, 50));
    }

    // ---- what the disc view offers

    // No cap: every object of the side is a target, the topmost too.
    void manyComponentsAllKept()
    {
        Desk desk;
        constexpr int count = 600; // 1200 values a side, past any fixed table
        // The grid stays below 600 on both axes, far from the pair at 1000, so only the component
        // added last can be the snap target.
        for (int i = 0; i < count - 1; ++i)
            desk.add(QRectF(i % 30 * 20, i / 30 * 20, 10, 10));
        desk.add(QRectF(1000, 1000, 10, 10));
        CFTComponent* moved = desk.addAll({QRectF(1020, 1000, 10, 10)});
        // The left edge lands at 1012 and goes to 1010, the right edge of the 600th target. A
        // table that stopped early would miss it.
        QCOMPARE(desk.view.MoveSelected(-8, 0, 0, nullptr, nullptr), kSnapped);
        QCOMPARE(moved->GetOriginX(), 1010.0);
        const SnapTables& tables = desk.view.tables();
        // Each of the 600 targets gives two values and one run. The moved component is not counted
        // among them and accounts for the two values on the moving side.
        QCOMPARE(tables.xTo.count(), 2 * count);
        QCOMPARE(tables.xTo.runs.size(), size_t(count));
        QCOMPARE(tables.yTo.count(), 2 * count);
        QCOMPARE(tables.xFrom.count(), 2);
    }

    void tablesKeepTheirStorage()
    {
        Desk desk(kDocumentCover);
        for (int i = 0; i < 50; ++i)
            desk.add(QRectF(i * 3, 0, 2, 2));
        desk.addAll({QRectF(100, 50, 10, 10)});
        // The first step lets the tables grow to the size this side needs; only after that can
        // their storage be expected to stay.
        desk.view.MoveSelected(1, 1, 0, nullptr, nullptr);
        const SnapTables& tables = desk.view.tables();
        const float* values = tables.xTo.values.data();
        const SnapRun* runs = tables.yTo.runs.data();
        desk.view.MoveSelected(1, 1, 0, nullptr, nullptr);
        // The same address after a second fill means the tables were emptied without giving up
        // their memory, so a drag does not allocate again for each step.
        QCOMPARE(tables.xTo.values.data(), values);
        QCOMPARE(tables.yTo.runs.data(), runs);
    }

    void targetsOnlyLeavesTheMovingSideEmpty()
    {
        Desk desk(kDocumentCover);
        desk.addAll({QRectF(0, 0, 50, 50), QRectF(100, 0, 40, 40)});
        desk.addGuideline(kGuidelineVertical, 70);
        // With true only the targets are collected. The selected component is still left out of
        // them, which is why its edges 100 and 140 do not appear.
        desk.view.FillSnapArrays(true);
        const SnapTables& tables = desk.view.tables();
        QCOMPARE(tables.xFrom.count(), 0);
        QCOMPARE(tables.yFrom.count(), 0);
        // The values stand in the order of their rank: component, guideline, element. They are
        // neither sorted nor freed of duplicates, since 0 comes once from A and once from the
        // card, and sorting them would change who wins a tie.
        QCOMPARE(tables.xTo.values, (std::vector<float>{0, 50, 70, 0, 200}));
        // The vertical guideline adds nothing here; it is a target for x only.
        QCOMPARE(tables.yTo.values, (std::vector<float>{0, 50, 0, 100}));
        desk.view.FillSnapArrays(false);
        QCOMPARE(tables.xFrom.values, (std::vector<float>{100, 140}));
    }

    // A linked text moves its selected frames and snaps them to its other
    // frames, but not to the frame it added last (the one being operated).
    void linkedTextFrames()
    {
        Desk desk;
        auto* text = new CFTTextExt;
        text->InitWithOneTextBlockHavingOrigin({.x = 0, .y = 0, .width = 50, .height = 50});
        text->pushTextBlock(CFTTextExt::kAfterLast, 100, 0, 40, 40);
        text->pushTextBlock(CFTTextExt::kAfterLast, 0, 100, 52, 20); // operated: not a target
        desk.element->AddObject(text, 0, false);
        CFTTextBlock* moved = text->getBlockAtPos(1);
        // Clears any frame selection left from building the text, so that exactly one frame moves
        // with the step.
        text->deselectAll();
        text->selectTextBlock(moved);
        desk.view.select(text);
        desk.view.mCurrentComponent = text;
        QCOMPARE(desk.view.MoveSelected(-48, 0, 0, nullptr, nullptr), kSnapped);
        // The frame lands at 52, which is exactly the right edge of the third frame. Had that
        // frame been a target, the exact hit would have kept the frame at 52, so reaching 50 shows
        // that it was left out.
        QCOMPARE(moved->GetOriginX(), 50.0);
        // The other two frames stay in place: a step moves the selected frames, not the whole
        // text.
        QCOMPARE(text->getBlockAtPos(0)->GetOriginX(), 0.0);
        QCOMPARE(text->getBlockAtPos(2)->GetOriginX(), 0.0);
        QCOMPARE(desk.verticalLine(), QLineF(50, 0, 50, 50));
    }

    // An unselected linked text loses its frame selection when the tables are filled.
    void unselectedLinkedTextIsDeselected()
    {
        Desk desk;
        auto* text = new CFTTextExt;
        text->InitWithOneTextBlockHavingOrigin({.x = 0, .y = 0, .width = 50, .height = 50});
        // Without ending the operation the frame would still count as the one being operated and
        // would not be offered as a target below.
        text->EndOperation(operMode(ViewOper::kSizing)); // selects the new frame, no longer operated
        desk.element->AddObject(text, 0, false);
        QCOMPARE(text->getSelectedBlocks().size(), size_t(1));
        // Selects the new shape only, so the text keeps a selected frame while not being selected
        // itself.
        desk.addAll({QRectF(100, 0, 40, 40)});
        desk.view.MoveSelected(-48, 0, 0, nullptr, nullptr);
        QVERIFY(text->getSelectedBlocks().empty());
        // The frame did not move with the shape, but it did serve as a target: the shape came to
        // 52 and was drawn to the frame's right edge at 50.
        QCOMPARE(text->getBlockAtPos(0)->GetOriginX(), 0.0);
        QCOMPARE(desk.view.mCurrentComponent->GetOriginX(), 50.0);
    }
};

SW_TEST(TestSnapping)
#include "tst_snapping.moc"
