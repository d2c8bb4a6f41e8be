#pragma once
// Column widths of a table from what its model holds: each column as wide as
// its longest text and its title, and when the columns do not all fit, the
// titles give up room first (cut to a few letters where the cells below them
// are narrower: an empty column, a duration under its long title), then the
// widest columns, so that short columns (a number, a duration, a year) show
// whole while long names share what is left.

#include <QList>

class QTableView;

namespace sw::ColumnWidths {

struct Wanted
{
    int whole = 0; // the column's widest text and its title whole
    int lean = 0;  // the least it takes before a cell's text is cut: its title cut short
};

// What each column wants, measured on the longest texts of all the model's rows.
QList<Wanted> wanted(const QTableView* table);

// The widths fitted into `available`: whole where they fit; else every title
// wider than its cells is cut, the widest first, no further than its lean width;
// where that is not enough, every column wider than some cap is cut to it, but
// none below `floor` (a column narrower than the floor keeps its width).
QList<int> fitted(const QList<Wanted>& wanted, int available, int floor);

constexpr int kFloor = 60;

// Sets the table's columns to the wanted widths fitted into its viewport; the
// room left over goes to the last column when it stretches. Titles stand at
// their sections' left edges, so that one cut short shows its first letters.
void apply(QTableView* table, const QList<Wanted>& wanted, int floor = kFloor);
// apply() with the widths the table's texts want now.
void fit(QTableView* table, int floor = kFloor);

} // namespace sw::ColumnWidths
