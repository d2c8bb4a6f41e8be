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
// Leaves the table on no model and its selection silent. A sheet
// whose model reads data the sheet owns calls it from its destructor: the data
// goes before QDialog's destructor hides the table, which can still ask the
// model for its headers or move the selection.
void releaseTable(QTableView* table);

} // namespace sw
