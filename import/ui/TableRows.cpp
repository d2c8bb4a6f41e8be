#include "import/ui/TableRows.h"

#include <QItemSelectionModel>
#include <QTableView>

#include <algorithm>

namespace sw {

QList<int> selectedTableRows(const QTableView* table)
{
    QList<int> rows;
    for (const QModelIndex& index : table->selectionModel()->selectedRows())
        rows.append(index.row());
    std::sort(rows.begin(), rows.end());
    return rows;
}

void selectTableRows(QTableView* table, const QList<int>& rows)
{
    const QAbstractItemModel* model = table->model();
    const int lastColumn = std::max(model->columnCount() - 1, 0);
    QItemSelection selection;
    for (int row : rows)
        selection.select(model->index(row, 0), model->index(row, lastColumn));
    table->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
    if (!rows.isEmpty())
        table->scrollTo(model->index(rows.first(), 0));
}

void releaseTable(QTableView* table)
{
    // Blocked rather than disconnected: the sheets' slots stay connected to this
    // selection model, which the view replaces but does not delete.
    if (QItemSelectionModel* selection = table->selectionModel())
        selection->blockSignals(true);
    table->setModel(nullptr);
}

} // namespace sw
