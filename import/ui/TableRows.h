#pragma once
// The selected rows of an import sheet's table and their showing, for the
// sheets whose record lists keep the selection across refilters.

#include <QList>

class QTableView;

namespace sw {

// Ascending.
QList<int> selectedTableRows(const QTableView* table);
// Selects the rows (whole) and scrolls to the first of them.
void selectTableRows(QTableView* table, const QList<int>& rows);

} // namespace sw
