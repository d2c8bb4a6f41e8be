// The label palette: rows of built-in formats in threes and the custom ones
// after the separator, cells by the palette's geometry, names cut short, and
// the drag data of a cell (none for an empty cell).
#include "TestSupport.h"
#include "kernel/catalogues/CCDCustomElementList.h"
#include "kernel/catalogues/CCDDesignElementFormat.h"
#include "printing/LabelDrag.h"
#include "printing/ui/CCDLabelMatrix.h"

#include <QMimeData>

namespace {

size_t builtInCount()
{
    return CCDDesignElementFormat::sharedDesignElementFormats()->size();
}

// Puts count custom elements named Card 0, Card 1 and so on into the shared list, each inserted at
// the index equal to the current end, so they keep the order in which the tests look them up.
void addCustomElements(int count)
{
    for (int i = 0; i < count; ++i) {
        CCDCustomElement element = CCDCustomElement::elementWithName(QStringLiteral("Card %1").arg(i));
        element.setRectangular(true);
        element.setWidth(200);
        element.setHeight(100);
        QVERIFY(CCDCustomElementList::getShared().insertElement(element, i));
    }
    // The formats are built from the element list, so this reload has to follow the inserts and
    // come before a matrix calls loadLabels().
    CCDDesignElementFormat::loadCustomDesignElementFormats();
}

} // namespace

class TestLabelMatrix : public QObject
{
    Q_OBJECT
private slots:
    // Both lists are shared by the whole process. The element list is emptied first and the
    // formats are then reloaded from it, otherwise custom cards of an earlier test or data row
    // would add rows here.
    void init()
    {
        CCDCustomElementList::resetShared();
        CCDDesignElementFormat::loadCustomDesignElementFormats();
    }

    void rowsAndSeparator_data()
    {
        // The custom count is rounded up to whole rows of three: 3 elements still fill one extra
        // row, and the fourth opens a second.
        QTest::addColumn<int>("custom");
        QTest::addColumn<int>("extraRows");
        QTest::newRow("none") << 0 << 0;
        QTest::newRow("two") << 2 << 1;
        QTest::newRow("three") << 3 << 1;
        QTest::newRow("four") << 4 << 2;
    }
    void rowsAndSeparator()
    {
        QFETCH(int, custom);
        QFETCH(int, extraRows);
        addCustomElements(custom);
        CCDLabelMatrix matrix;
        matrix.loadLabels();
        // Adding 2 before dividing rounds up, so 7 built-in formats would take 3 rows, the last
        // one partly empty.
        const int builtInRows = int((builtInCount() + 2) / 3);
        QCOMPARE(CCDLabelMatrix::builtInRows(), builtInRows);
        QCOMPARE(matrix.numberOfRows(), builtInRows + extraRows);
        // A row takes 85: 80 for the cell and 5 for the gap. After the 4 of top margin, going back
        // 2.5 puts the line in the middle of the gap below the last built-in row.
        QCOMPARE(matrix.separatorY(), builtInRows * 85 + 4 - 2.5);
        const int rows = matrix.numberOfRows();
        // The width of 344 is three cells of 110, two gaps of 3 and a margin of 4 on either side.
        // The height has one gap fewer than rows, plus both margins.
        QCOMPARE(matrix.size(), QSize(344, rows * 80 + (rows - 1) * 5 + 8));
        QCOMPARE(matrix.cellFrameAtRow(1, 2), QRectF(4 + 2 * 113, 4 + 85, 110, 80));

        // The first custom element opens the row after the built-in ones.
        if (custom > 0) {
            QCOMPARE(matrix.formatAt(builtInRows, 0)->getID(), QStringLiteral("Card 0"));
            QCOMPARE(matrix.cellAt(builtInRows, 0).labelName(), QStringLiteral("Card 0"));
            QVERIFY(!matrix.cellAt(builtInRows, 0).image().isNull());
        }
        // With 4 elements the last index is 3, which lands in the second custom row, whose third
        // cell must be empty. Multiples of three leave no empty cell, so they skip the check.
        const int lastCustom = custom - 1;
        if (custom % 3 != 0)
            QVERIFY(matrix.cellAt(builtInRows + lastCustom / 3, 2).isEmpty());
    }

    void hitsWithTheMargin_data()
    {
        QTest::addColumn<QPointF>("point");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        // The first column covers x from 4 to 114 and the second starts at 117, so 115.5 hits
        // neither. Likewise the first row ends at 84 and the second starts at 89, which makes y 86
        // a miss.
        QTest::newRow("margin") << QPointF(2, 2) << -1 << -1;
        QTest::newRow("first cell") << QPointF(4, 4) << 0 << 0;
        QTest::newRow("between columns") << QPointF(115.5, 10) << -1 << -1;
        QTest::newRow("second column") << QPointF(117, 10) << 0 << 1;
        QTest::newRow("between rows") << QPointF(10, 86) << -1 << -1;
        QTest::newRow("second row") << QPointF(10, 90) << 1 << 0;
    }
    void hitsWithTheMargin()
    {
        QFETCH(QPointF, point);
        QFETCH(int, row);
        QFETCH(int, column);
        CCDLabelMatrix matrix;
        matrix.loadLabels();
        int r = -1;
        int c = -1;
        QCOMPARE(matrix.getRowColumnForPoint(point, &r, &c), row >= 0);
        if (row >= 0) {
            QCOMPARE(r, row);
            QCOMPARE(c, column);
        }
    }

    void dragDataOfACell()
    {
        addCustomElements(1);
        CCDLabelMatrix matrix;
        matrix.loadLabels();
        const auto& first = CCDDesignElementFormat::sharedDesignElementFormats()->front();
        auto data = matrix.dragDataForCell(0, 0);
        QVERIFY(data);
        const auto payload = LabelDrag::read(data.get());
        QVERIFY(payload);
        QCOMPARE(payload->type, first.getDesignType());
        QCOMPARE(payload->id, first.getID());

        const int customRow = CCDLabelMatrix::builtInRows();
        data = matrix.dragDataForCell(customRow, 0);
        QCOMPARE(LabelDrag::read(data.get())->type, 36);
        QCOMPARE(LabelDrag::read(data.get())->id, QStringLiteral("Card 0"));
        // The single custom element sits in column 0, so its neighbour is empty and yields no
        // data.
        QVERIFY(!matrix.dragDataForCell(customRow, 1));
        if (builtInCount() % 3 != 0)
            QVERIFY(!matrix.dragDataForCell(customRow - 1, 2));
    }

    void shortName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("shown");
        QTest::newRow("20 characters") << QString(20, u'a') << QString(20, u'a');
        // Up to 20 characters stay as they are. A longer name keeps its first 18 and gains three
        // dots, so 21 characters become 21 again.
        QTest::newRow("21 characters") << QString(21, u'a') << QString(18, u'a') + "...";
        QTest::newRow("25 characters") << "Quarter-fold Booklet Card"
                                       << "Quarter-fold Bookl...";
        // Each clef takes two UTF-16 units. A cut after 18 units would split the first one behind
        // the 17 letters, yet the expected text keeps it whole.
        const QString clef = QString::fromUtf8("\xF0\x9D\x84\x9E"); // outside the basic plane
        QTest::newRow("whole characters")
            << QString(17, u'a') + clef.repeated(5) << QString(17, u'a') + clef + "...";
        QTest::newRow("empty") << QString() << QString();
    }
    void shortName()
    {
        QFETCH(QString, name);
        QFETCH(QString, shown);
        QCOMPARE(CCDLabelCell::shortName(name), shown);
    }

    void drawsCellsAndSeparator()
    {
        CCDLabelMatrix matrix;
        matrix.loadLabels();
        const QImage picture = matrix.grab().toImage();
        // The separator lies on a half pixel, and truncating picks the pixel row that contains it.
        const int y = int(matrix.separatorY());
        QCOMPARE(QColor(picture.pixel(100, y)), QColor(Qt::black));
        // Some outline is drawn inside the first cell.
        bool drawn = false;
        const QRect cell = matrix.cellFrameAtRow(0, 0).toRect();
        // The pixel at 0, 0 lies in the margin and serves as background; one differing pixel in
        // the cell's upper 60 rows is enough.
        for (int x = cell.left(); x < cell.right() && !drawn; ++x)
            for (int yy = cell.top(); yy < cell.top() + 60 && !drawn; ++yy)
                drawn = picture.pixel(x, yy) != picture.pixel(0, 0);
        QVERIFY(drawn);
    }
};

SW_TEST(TestLabelMatrix)
#include "tst_labelmatrix.moc"
