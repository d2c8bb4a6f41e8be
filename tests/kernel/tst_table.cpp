// The picture table: its grid, lookups, guide dragging with its 6-point
// margin, resizing, picking of cells and guides, and drawing.
#include "ComponentTesting.h"
#include "TestSupport.h"
#include "kernel/components/CFTTable.h"
#include "platform/picture/Image.h"

#include <cmath>
#include <memory>

using componenttest::rendered;

namespace {

// Reads the guides in index order, so comparing the list checks their order as well as their
// places. A position counts from the table's own left or top border, not from the page: in
// table3x2() the vertical guide at 100 lies at page x = 110.
QList<double> positions(const CFTTable& table, int orientation)
{
    QList<double> list;
    for (int i = 0; i < table.tableDirectGuideCount(orientation); ++i)
        list << table.tableDirectGuideAtIndex(i, orientation)->position();
    return list;
}

// 3 x 2 cells of 100 x 100 at (10, 10).
std::unique_ptr<CFTTable> table3x2()
{
    return std::make_unique<CFTTable>(10, 10, 300, 200, 3, 2, nullptr);
}

} // namespace

// Each slot builds its own table, so no state passes from one to the next. Q_OBJECT in a .cpp file
// is the reason the moc output is included after the class.
class TestTable : public QObject
{
    Q_OBJECT
private slots:
    void grid_data()
    {
        QTest::addColumn<int>("columns");
        QTest::addColumn<int>("rows");
        QTest::addColumn<QList<double>>("vertical");
        QTest::addColumn<QList<double>>("horizontal");
        // n columns need n + 1 vertical guides in steps of 300 / n, and rows likewise in steps of
        // 200 / n: 3 columns give 0, 100, 200, 300.
        QTest::newRow("1 x 1") << 1 << 1 << QList<double>{0, 300} << QList<double>{0, 200};
        QTest::newRow("3 x 2") << 3 << 2 << QList<double>{0, 100, 200, 300} << QList<double>{0, 100, 200};
        // Without columns the two rows get no guides either, so both lists are empty.
        QTest::newRow("no columns: empty") << 0 << 2 << QList<double>{} << QList<double>{};
    }
    void grid()
    {
        QFETCH(int, columns);
        QFETCH(int, rows);
        QFETCH(QList<double>, vertical);
        QFETCH(QList<double>, horizontal);
        CFTTable table(10, 10, 300, 200, columns, rows, nullptr);
        QCOMPARE(positions(table, kGuideVertical), vertical);
        QCOMPARE(positions(table, kGuideHorizontal), horizontal);
        // A value that is neither of the two orientations has no guides; it does not fall back to
        // one of them.
        QCOMPARE(table.tableDirectGuideCount(7), 0);
        QCOMPARE(int(table.getType()), 42);
        QCOMPARE(table.getClassID(), 21);
        QVERIFY(table.canSetImage());
        // Cells row by row; the last one ends at the far borders.
        const int cells = columns * rows;
        // With 0 columns there are no cells, so the loop is skipped and the divisions by columns
        // inside it do not run on zero.
        for (int i = 0; i < cells; ++i) {
            const double w = 300.0 / columns, h = 200.0 / rows;
            // For i = 4 in the 3 x 2 table: column 1, row 1, so the centre is (160, 160) and the
            // expected rectangle starts at (110, 110) and measures 100 x 100.
            const QPointF centre(10 + (i % columns + 0.5) * w, 10 + (i / columns + 0.5) * h);
            CFTTableCell* cell = table.cellAtPoint(centre.x(), centre.y());
            // QVERIFY leaves the slot on failure, so the rectangle is not asked for with a null
            // cell.
            QVERIFY(cell);
            QCOMPARE(table.GetCellNSBoundRect(cell),
                     QRectF(10 + (i % columns) * w, 10 + (i / columns) * h, w, h));
        }
        QVERIFY(!table.cellAtPoint(5, 5));
    }

    void lookups()
    {
        auto table = table3x2();
        CFTTableDirectGuide* x100 = table->tableDirectGuideAtIndex(1, kGuideVertical);
        CFTTableDirectGuide* left = table->tableDirectGuideWithPlugSide(kPlugLeft, kGuideVertical);
        CFTTableDirectGuide* top = table->tableDirectGuideWithPlugSide(kPlugTop, kGuideHorizontal);
        CFTTableDirectGuide* y100 = table->tableDirectGuideAtIndex(1, kGuideHorizontal);
        QCOMPARE(table->indexOfDirectGuide(x100), 1);
        // Side 0 collects the cells on both sides of the guide: two rows times two sides.
        QCOMPARE(table->cellsForDirectGuide(x100, 0).size(), size_t(4));
        // The side names the border that the guide forms for a cell: as kPlugRight, x100 closes
        // the two cells to its left. The table's left border is no cell's right border, hence the
        // 0 below.
        QCOMPARE(table->cellsForDirectGuide(x100, kPlugRight).size(), size_t(2));
        QCOMPARE(table->cellsForDirectGuide(left, kPlugRight).size(), size_t(0));
        // The guides go in as left, right, top, bottom; these four enclose the top left cell,
        // which holds page point (20, 20).
        CFTTableCell* first = table->enclosedCellWithDirectGuides(left, x100, top, y100);
        QCOMPARE(table->cellAtPoint(20, 20), first);
        QCOMPARE(CFTTable::tableSortedNearestCell(table->cellsForDirectGuide(x100, 0)), first);
        // y100 touches six cells, three above it and three below; the top left one is expected for
        // kPlugRight.
        QCOMPARE(CFTTable::tableNearestCell(table->cellsForDirectGuide(y100, 0), kPlugRight), first);
        double from = 0, to = 0;
        // A vertical guide is bounded by horizontal ones, so x100 yields 0 and 200, the top and
        // bottom borders.
        table->oppositeDirectGuidePositions(x100, &from, &to);
        QCOMPARE(QPointF(from, to), QPointF(0, 200));
        // The mapping is not its own inverse: 2 goes to 3, but 3 goes to 1, so applying it twice
        // need not lead back.
        for (const auto& [side, opposite] : {std::pair{1, 3}, {2, 3}, {3, 1}, {4, 1}})
            QCOMPARE(CFTTable::oppositeSortedDrawingSide(side), opposite);
    }

    void editingTheStructure()
    {
        auto table = table3x2();
        CFTTableDirectGuide* x100 = table->tableDirectGuideAtIndex(1, kGuideVertical);
        // Deleting takes the guide out of the table but has to leave the object alive: the same
        // pointer is added again below and is expected at its old position.
        table->deleteDirectGuide(x100);
        QCOMPARE(positions(*table, kGuideVertical), (QList<double>{0, 200, 300}));
        table->addDirectGuide(x100);
        table->addDirectGuide(x100); // already there
        // The list is compared in index order, so the guide that was put back has to be sorted
        // into place first. A single 100 in the result shows that the second add was ignored.
        table->rearrangeDirectGuides(kGuideVertical);
        QCOMPARE(positions(*table, kGuideVertical), (QList<double>{0, 100, 200, 300}));

        CFTTableCell* cell = table->cellAtPoint(20, 20);
        table->addSelectedCell(cell);
        table->addSelectedCell(cell);
        QCOMPARE(table->selectedCells().size(), size_t(1));
        // Deleting a cell also has to drop it from the selection, or the selection would go on
        // naming a cell that the table no longer has.
        table->deleteCell(cell);
        QVERIFY(table->selectedCells().empty());
        QVERIFY(!table->cellAtPoint(20, 20));
        table->addCell(cell);
        QCOMPARE(table->cellAtPoint(20, 20), cell);
        // The horizontal guides are 0, 100, 200; sorting moves the new 50 to index 1.
        table->addDirectGuide(new CFTTableDirectGuide(kGuideHorizontal, 50, kPlugInner));
        table->rearrangeDirectGuides(kGuideHorizontal);
        QCOMPARE(positions(*table, kGuideHorizontal), (QList<double>{0, 50, 100, 200}));

        // Announced before the constructor runs, because the constructor prints the warning. Qt
        // Test also fails the slot if the message does not come.
        QTest::ignoreMessage(QtWarningMsg, "failed initialize cell with missing direct guide");
        CFTTableCell incomplete(x100, nullptr, nullptr, nullptr);
        // A cell short of a guide keeps none of them: even the left one, which was passed in,
        // reads back as null.
        QVERIFY(!incomplete.isComplete() && !incomplete.guide(kPlugLeft));
    }

    // The guide at x = 100 dragged by the mouse (zoom 1: tolerance 4.5).
    void draggingAGuide_data()
    {
        QTest::addColumn<double>("drag");
        QTest::addColumn<double>("position");
        QTest::newRow("a little") << 30.0 << 130.0;
        // The neighbour stands at 200 and the margin is 6, so the guide stops at 194. On the left
        // the neighbour is the border at 0, which gives 6.
        QTest::newRow("onto its right neighbour") << 100.0 << 194.0;
        QTest::newRow("far past it") << 400.0 << 194.0;
        QTest::newRow("onto its left neighbour") << -100.0 << 6.0;
    }
    // The last check probes page point (15, 15), 5 units inside the table. That is still in the
    // first cell when the guide stands at 6, the smallest position expected here, and that cell's
    // width equals the guide's position because its left border is 0.
    void draggingAGuide()
    {
        QFETCH(double, drag);
        QFETCH(double, position);
        auto table = table3x2();
        table->setHighlightTrackingAtPoint(true, 110.5, 60, 4.5);
        CFTTableDirectGuide* guide = table->highlightTrackingObject();
        QVERIFY(guide);
        QCOMPARE(guide->position(), 100.0);
        // The highlight has to be set before the operation starts, since it decides which guide
        // the operation remembers as the last tracked one.
        table->StartOperation(operMode(22), nullptr, 0, 0);
        QCOMPARE(table->lastHighlightTrackingObject(), guide);
        // Two half moves have to add up to the whole drag: 30 goes by way of 115 to 130. The 7
        // runs along the vertical guide and does not change its position.
        table->moveHighlightTracking(drag / 2, 7);
        table->moveHighlightTracking(drag / 2, 7);
        QCOMPARE(guide->position(), position);
        // The remembered position is the one from before the drag, not the current one.
        QCOMPARE(table->lastHighlightTrackingPosition(), 100.0);
        table->setHighlightTrackingAtPoint(false, 0, 0, 4.5);
        QVERIFY(!table->highlightTrackingObject());
        // The cells on both sides follow.
        QCOMPARE(table->GetCellNSBoundRect(table->cellAtPoint(15, 15)).width(), position);
    }

    void guideHits_data()
    {
        QTest::addColumn<QPointF>("point");
        QTest::addColumn<double>("tolerance");
        // Guide positions in this table start at 0, so -1 cannot be mistaken for a hit.
        QTest::addColumn<double>("guide"); // -1: none
        QTest::newRow("on the inner guide") << QPointF(111, 60) << 4.5 << 100.0;
        // The reach is smaller than the tolerance itself: at 4.5 a guide 1 unit away is hit and
        // one 2 units away is not, while 9.0 does reach 2 units.
        QTest::newRow("beside it at zoom 1") << QPointF(112, 60) << 4.5 << -1.0;
        QTest::newRow("beside it zoomed out") << QPointF(112, 60) << 9.0 << 100.0;
        QTest::newRow("on the horizontal one") << QPointF(60, 110.5) << 4.5 << 100.0;
        // The table ends at y = 210, so this point is in line with the guide but 5 units past its
        // end.
        QTest::newRow("beyond its cells") << QPointF(110, 215) << 4.5 << -1.0;
        QTest::newRow("no tolerance") << QPointF(110, 60) << 0.0 << -1.0;
    }
    void guideHits()
    {
        QFETCH(QPointF, point);
        QFETCH(double, tolerance);
        QFETCH(double, guide);
        auto table = table3x2();
        const CFTTableDirectGuide* hit = table->directGuideAtPoint(point.x(), point.y(), tolerance);
        QCOMPARE(hit ? hit->position() : -1.0, guide);
    }

    // Action 8 picks a cell (9) or an inner guide (10); others pick the table (6).
    void picking_data()
    {
        QTest::addColumn<int>("actionIn");
        QTest::addColumn<QPointF>("point");
        QTest::addColumn<int>("actionOut");
        QTest::addColumn<int>("selected"); // cells selected
        QTest::newRow("a cell") << 8 << QPointF(60, 60) << 9 << 1;
        QTest::newRow("an inner guide") << 8 << QPointF(110, 60) << 10 << 0;
        QTest::newRow("a border guide selects its cell") << 8 << QPointF(10.5, 60) << 9 << 1;
        // 2 units left of the table's border the table is still picked, with the cell action but
        // no cell selected.
        QTest::newRow("the band outside the cells") << 8 << QPointF(8, 60) << 9 << 0;
        QTest::newRow("another action") << 3 << QPointF(60, 60) << 6 << 0;
    }
    void picking()
    {
        QFETCH(int, actionIn);
        QFETCH(QPointF, point);
        QFETCH(int, actionOut);
        QFETCH(int, selected);
        auto table = table3x2();
        bool inside = false;
        actionType action = actionType(actionIn);
        // PickMe rewrites the action through its reference and changes the selection as it goes,
        // so both are checked after the call.
        QCOMPARE(table->PickMe(point.x(), point.y(), inside, 4.5, action, 0), table.get());
        QCOMPARE(int(action), actionOut);
        QCOMPARE(int(table->selectedCells().size()), selected);
        // A pick that finds no cell must not put a null entry in the selection.
        for (const CFTTableCell* cell : table->selectedCells())
            QVERIFY(cell);
        // 10 units left of the table is beyond the outer band, so nothing is picked.
        QVERIFY(!table->PickMe(0, 60, inside, 4.5, action, 0));
    }

    void pickingARectangle()
    {
        auto table = table3x2();
        bool inside = false;
        actionType action = kActionBody;
        table->PickMyRect(150, 50, 250, 60, inside, 3, action, 0);
        QCOMPARE(table->selectedCells().size(), size_t(2));
        // The two cells of the top row that the band runs across.
        const std::vector<CFTTableCell*> across = {table->cellAtPoint(150, 55), table->cellAtPoint(250, 55)};
        // Comparing the vectors checks the order too: the cell from x = 110 to 210 comes before
        // the one from 210 to 310.
        QCOMPARE(table->selectedCells(), across);
    }

    void resizing()
    {
        auto table = table3x2();
        // Guides scale with their side: 600 / 300 doubles the vertical ones and 100 / 200 halves
        // the horizontal ones.
        table->SetSize(600, 100);
        QCOMPARE(positions(*table, kGuideVertical), (QList<double>{0, 200, 400, 600}));
        QCOMPARE(positions(*table, kGuideHorizontal), (QList<double>{0, 50, 100}));
        // Dot 14 is the right edge: 600 - 300 leaves a width of 300.
        int dot = 14;
        table->MoveDot(dot, -300, 0, nullptr);
        QCOMPARE(positions(*table, kGuideVertical), (QList<double>{0, 100, 200, 300}));
        // Through width 0 and back: finite, spread evenly again.
        table->SetSize(0, 100);
        // From width 0 there is no ratio to scale by (90 / 0), so the guides are spread anew: 90 /
        // 3 gives steps of 30.
        table->SetSize(90, 100);
        QCOMPARE(positions(*table, kGuideVertical), (QList<double>{0, 30, 60, 90}));
    }

    void cursorRectangles()
    {
        auto table = table3x2();
        SRect rects[CFTTable::kMaxCursorRects];
        QCOMPARE(table->getCursorRectsByType(kCursorLeftRight, rects, false, 3), 0);
        QCOMPARE(table->getCursorRectsByType(kCursorLeftRight, rects, true, 3), 4);
        // Slot 2 belongs to the inner guide at page x = 110 and starts 1.5 before it, so the slots
        // do not follow the guide indices.
        QCOMPARE(rects[2].x, 108.5);
        QCOMPARE(rects[2].height, 200.0);
        QCOMPARE(table->getCursorRectsByType(kCursorTopBottom, rects, true, 3), 3);
        QCOMPARE(table->getCursorRectsByType(kCursorDiagonal, rects, true, 3), 2);
    }

    void drawing()
    {
        CFTTable table(0, 0, 200, 100, 2, 1, nullptr);
        QImage wide(40, 20, QImage::Format_ARGB32);
        wide.fill(Qt::red);
        CFTTableCell* cell = table.cellAtPoint(50, 50);
        // The 40 x 20 picture in a 100 x 100 cell is scaled by 2.5 to 100 x 50 and centred, so it
        // covers y = 25 to 75. Pixel (50, 50) is therefore red and (50, 10) stays transparent.
        cell->picture().setData(sw::Image::fromBitmap(wide));
        QImage image = rendered({&table}, QSizeF(200, 100));
        QCOMPARE(image.pixel(50, 50) | 0xff000000u, qRgb(255, 0, 0)); // fitted across, centred
        QCOMPARE(qAlpha(image.pixel(50, 10)), 0);
        // The alpha test is needed because a transparent pixel has red 0 too and would otherwise
        // count as dark.
        const auto dark = [&](int x, int y) {
            return qAlpha(image.pixel(x, y)) > 100 && qRed(image.pixel(x, y)) < 100;
        };
        // The guide lies on the boundary at x = 100, so its line may fall on the pixel column on
        // either side. Row 10 is above the picture, whose red would hide it.
        QVERIFY(dark(99, 10) || dark(100, 10)); // the inner guide
        QVERIFY(!dark(150, 10));
        // The point lies in the second, empty cell. The mark is an outline: the edge turns red
        // while the middle stays transparent.
        table.MarkAsDropDestination(true, 150, 50);
        image = rendered({&table}, QSizeF(200, 100));
        QCOMPARE(image.pixel(150, 1) | 0xff000000u, qRgb(255, 0, 0)); // the drop mark round the cell under it
        QCOMPARE(qAlpha(image.pixel(150, 50)), 0);
    }
};

SW_TEST(TestTable)
#include "tst_table.moc"
