#pragma once
// Column widths of a table from what its model holds: each column as wide as
// its longest text and its title, and when the columns do not all fit, the
// widest give up room first, so that short columns (a number, a duration, a
// year) show whole while long names share what is left.

#include <QList>

class QTableView;

namespace sw::ColumnWidths {

// The width each column needs: its title's and its widest cell's, measured on
// the longest texts of all the model's rows.
QList<int> wanted(const QTableView* table);

// The wanted widths fitted into `available`: unchanged when they fit; else
// every column wider than some cap is cut to it, but none below `floor` (a
// column narrower than the floor keeps its width).
QList<int> fitted(const QList<int>& wanted, int available, int floor);

constexpr int kFloor = 60;

// Sets the table's columns to the wanted widths fitted into its viewport; the
// room left over goes to the last column when it stretches.
void apply(QTableView* table, const QList<int>& wanted, int floor = kFloor);
// apply() with the widths the table's texts want now.
void fit(QTableView* table, int floor = kFloor);

} // namespace sw::ColumnWidths
