#pragma once
// The thumbnail grids' geometry at a view's width: the column rule's count,
// cells of 74 x 90 points at every width, 2.5 points right and down of the
// grid's own layout, 77 points apart across and 93 down; a column the view
// holds only in part is cut at its edge, never drawn smaller.
#include <QRectF>
#include <QTest>

#include <algorithm>
#include <cmath>

namespace gridgeometry {

// The widths of the grid's view and the columns the rule gives for a first width (no live resize).
inline void addViewWidths()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("columns");
    QTest::addColumn<bool>("cut"); // the last column reaches past the view
    QTest::newRow("120: a second column, half shown") << 120 << 2 << true;
    QTest::newRow("135: a second column, cut") << 135 << 2 << true;
    QTest::newRow("220, the side panel's: a third column, cut") << 220 << 3 << true;
    QTest::newRow("400: five columns whole") << 400 << 5 << false;
}

inline QRectF cellFrame(int index, int columns)
{
    return {2.5 + (index % columns) * 77, 2.5 + (index / columns) * 93, 74, 90};
}

// Checks every cell of the grid (a CCPictCatalog or a CCDDocumentCatalog) in a view that wide; the
// caller looks at QTest::currentTestFailed().
template <class Grid> void checkCells(const Grid& grid, int count, int viewWidth, int columns, bool cut)
{
    for (int index = 0; index < count; ++index) {
        const QRectF expected = cellFrame(index, columns);
        QCOMPARE(grid.cellFrame(index), expected);
        QCOMPARE(grid.cellAtPoint(expected.center()), index);
        QCOMPARE(grid.cellAtPoint(expected.topLeft() + QPointF(0.25, 0.25)), index);
        // The spacing (or the shift) before the cell takes no click.
        QCOMPARE(grid.cellAtPoint(expected.topLeft() - QPointF(1, 0)), -1);
    }
    const double cells = columns * 77 - 3 + 2.5;
    QCOMPARE(cells > viewWidth, cut);
    QCOMPARE(grid.width(), std::max(int(std::ceil(cells)), viewWidth));
}

} // namespace gridgeometry
