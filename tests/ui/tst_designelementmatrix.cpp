// The design-element matrix: rows of two, an empty last cell for an odd
// count, hit tests inside the margin, the drag data of a cell, and
// thumbnails made for the cells shown.
#include "HeldPictureThreads.h"
#include "PrintingTesting.h"
#include "TestSupport.h"
#include "kernel/document/CFTCDDocument.h"
#include "platform/PasteboardTypes.h"
#include "printing/DesignElementDrag.h"
#include "printing/ui/CCDDesignElementMatrix.h"

#include <QMimeData>
#include <QScrollArea>
#include <QScrollBar>

using namespace printingtest;

// Documents come from document() and are loaded into a matrix by pointer, so each test declares
// the document first and it outlives the matrix. Painting happens through grab(), without a window
// on the screen.
class TestDesignElementMatrix : public QObject
{
    Q_OBJECT
private slots:
    void layout_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("rows");
        QTest::newRow("five") << 5 << 3;
        QTest::newRow("four") << 4 << 2;
        QTest::newRow("one") << 1 << 1;
    }
    void layout()
    {
        QFETCH(int, count);
        QFETCH(int, rows);
        QList<ElementSpec> specs;
        for (int i = 0; i < count; ++i)
            specs.append({3, {340, 340}});
        auto doc = document(specs);
        CCDDesignElementMatrix matrix;
        matrix.loadDesignElementsFromDocument(doc.get());
        QCOMPARE(matrix.numberOfRows(), rows);
        // The width holds two cells of 100, 3 between them and 3 at each side. Five elements make
        // 3 rows, so the height is 3 * 75 + 2 * 3 + 6 = 237.
        QCOMPARE(matrix.size(), QSize(209, rows * 75 + (rows - 1) * 3 + 6));
        // The right cell of the last row is the one an odd count leaves empty: five elements give
        // -1 there, four give element 3. The same cell must then offer no drag data.
        QCOMPARE(matrix.elementIndexAt(rows - 1, 1), count % 2 ? -1 : count - 1);
        QCOMPARE(matrix.dragDataForCell(rows - 1, 1) == nullptr, count % 2 == 1);
    }

    // A document of many labels: the cells the scroll area shows make their
    // thumbnails, the others wait until they are scrolled into view.
    void thumbnailsOfTheCellsShown()
    {
        const int count = 40;
        auto doc = document(QList<ElementSpec>(count, {3, {340, 340}}));
        // The area takes ownership of the matrix in setWidget(). Being declared after the
        // document, it is destroyed first, with the document still there.
        QScrollArea area;
        auto* matrix = new CCDDesignElementMatrix;
        matrix->loadDesignElementsFromDocument(doc.get());
        area.setWidget(matrix);
        // The second row ends at 156 and the third starts at 159, so elements 4 and 5 may show in
        // part and are not checked. Element 10 is in the row starting at 3 + 5 * 78 = 393, well
        // below the view.
        area.resize(240, 200);
        area.grab();
        // The first two rows (3 + 75 + 3 + 75 points) show, the last do not.
        for (int i : {0, 1, 2, 3})
            QVERIFY2(matrix->hasThumbnail(i), qPrintable(QString::number(i)));
        for (int i : {10, 38, 39})
            QVERIFY2(!matrix->hasThumbnail(i), qPrintable(QString::number(i)));
        // The jump goes straight to the end, past the middle rows, so element 10 is never painted
        // and must still have no thumbnail.
        area.verticalScrollBar()->setValue(area.verticalScrollBar()->maximum());
        area.grab();
        QVERIFY(matrix->hasThumbnail(38) && matrix->hasThumbnail(39));
        QVERIFY(!matrix->hasThumbnail(10));
    }

    // A thumbnail drawn while a picture from outside was on its way is made again once it has come.
    void aThumbnailIsMadeAgainWhenItsPictureComes()
    {
        auto doc = document({{3, {340, 340}}});
        CFTCDDocument* element = doc->designByIndex(0);
        // Held before the picture is added, so that the first grab is sure to come before the
        // picture does.
        sw::test::HeldPictureThreads held;
        addFreshBluePicture(element, QRectF(0, 0, element->getWidth(), element->getHeight()));
        CCDDesignElementMatrix matrix;
        matrix.loadDesignElementsFromDocument(doc.get());
        // Each call paints the matrix again, so the polling below sees a remade thumbnail. The
        // point is in widget coordinates and is scaled by the device pixel ratio to find its pixel
        // in the image.
        const auto blueInTheCell = [&matrix] {
            const QImage shown = matrix.grab().toImage();
            // Beside the disc's hole, in the middle of the cell.
            const QColor label = shown.pixelColor(
                (QPointF(3 + CCDDesignElementCell::kWidth / 2 - 20, 3 + CCDDesignElementCell::kHeight / 2) *
                 shown.devicePixelRatio())
                    .toPoint());
            return label.blue() > 200 && label.red() < 80;
        };
        // This grab also draws the cell without its picture, so blue seen later proves that the
        // cell was drawn anew.
        QVERIFY(!blueInTheCell());
        held.release();
        QTRY_VERIFY_WITH_TIMEOUT(blueInTheCell(), 20000);
    }

    void hitTests_data()
    {
        QTest::addColumn<QPointF>("point");
        QTest::addColumn<bool>("hit");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        // For a miss the row and column only fill the table: hitTests() compares them for hits
        // alone.
        QTest::newRow("margin") << QPointF(1, 1) << false << -1 << -1;
        QTest::newRow("first cell") << QPointF(4, 4) << true << 0 << 0;
        // Column 0 covers x from 3 to 103 and column 1 starts at 106, so 104.5 falls in the gap.
        QTest::newRow("between cells") << QPointF(104.5, 10) << false << -1 << -1;
        // Rows start at 3, 81 and 159, 78 apart, so y = 100 is in row 1 and y = 170 in row 2.
        QTest::newRow("row 1, column 0") << QPointF(50, 100) << true << 1 << 0;
        QTest::newRow("row 2, column 1") << QPointF(150, 170) << true << 2 << 1;
    }
    void hitTests()
    {
        QFETCH(QPointF, point);
        QFETCH(bool, hit);
        QFETCH(int, row);
        QFETCH(int, column);
        auto doc =
            document({{3, {340, 340}}, {3, {340, 340}}, {3, {340, 340}}, {3, {340, 340}}, {3, {340, 340}}});
        CCDDesignElementMatrix matrix;
        matrix.loadDesignElementsFromDocument(doc.get());
        int r = -1;
        int c = -1;
        QCOMPARE(matrix.getRowColumnForPoint(point, &r, &c), hit);
        if (hit) {
            QCOMPARE(r, row);
            QCOMPARE(c, column);
        }
    }

    void dragData()
    {
        auto doc = document({{3, {340, 340}}, {3, {340, 340}}, {3, {340, 340}}});
        CCDDesignElementMatrix matrix;
        matrix.loadDesignElementsFromDocument(doc.get());
        // Row 1, column 0 is element 1 * 2 + 0 = 2, the last of the three.
        const auto data = matrix.dragDataForCell(1, 0);
        QVERIFY(data);
        using namespace sw::PasteboardTypes;
        QCOMPARE(data->data(mimeType(DesignElementIndex)), QByteArray("2"));
        QCOMPARE(data->data(mimeType(DesignContainerIndex)), QByteArray("-1"));
        QCOMPARE(data->data(mimeType(DesignElement)), DesignElementDrag::originFor(doc.get()));
        // The type's name is written out here, so a change in what mimeType() builds fails the
        // test even though the checks above would follow it.
        QCOMPARE(data->data(QStringLiteral("application/x-sleevewright.DesignElementIndexPBoardType")),
                 QByteArray("2"));
        // The drag's types are the pasteboard table's.
        QCOMPARE(pasteboardType(QStringLiteral("application/x-sleevewright.DesignContainerIndexPBoardType")),
                 DesignContainerIndex);
    }
};

SW_TEST(TestDesignElementMatrix)
#include "tst_designelementmatrix.moc"
