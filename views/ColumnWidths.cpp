#include "views/ColumnWidths.h"

#include <QHeaderView>
#include <QTableView>

#include <algorithm>
#include <numeric>
#include <utility>
#include <vector>

namespace sw::ColumnWidths {

namespace {

// Widths follow lengths closely enough that the widest text is among a column's longest few.
constexpr std::size_t kMeasured = 8;

int sum(const QList<int>& widths)
{
    return std::accumulate(widths.begin(), widths.end(), 0);
}

// The widths with every column wider than `cap` cut to it, none below the floor.
QList<int> capped(const QList<int>& wanted, int cap, int floor)
{
    QList<int> widths;
    for (int width : wanted)
        widths << (width <= cap ? width : std::max(cap, std::min(width, floor)));
    return widths;
}

} // namespace

QList<int> wanted(const QTableView* table)
{
    QList<int> widths;
    const QAbstractItemModel* model = table->model();
    if (!model)
        return widths;
    const QHeaderView* header = table->horizontalHeader();
    const int rows = model->rowCount();
    const int grid = table->showGrid() ? 1 : 0;
    for (int column = 0; column < model->columnCount(); ++column) {
        std::vector<std::pair<qsizetype, int>> longest; // length, row; longest first
        for (int row = 0; row < rows; ++row) {
            const qsizetype length = model->index(row, column).data(Qt::DisplayRole).toString().size();
            if (longest.size() == kMeasured && length <= longest.back().first)
                continue;
            const auto at = std::upper_bound(longest.begin(), longest.end(), length,
                                             [](qsizetype l, const auto& entry) { return l > entry.first; });
            longest.insert(at, {length, row});
            if (longest.size() > kMeasured)
                longest.pop_back();
        }
        int width = header->isHidden() ? 0 : header->sectionSizeHint(column);
        for (const auto& entry : longest)
            width =
                std::max(width, table->sizeHintForIndex(model->index(entry.second, column)).width() + grid);
        widths << width;
    }
    return widths;
}

QList<int> fitted(const QList<int>& wanted, int available, int floor)
{
    if (sum(wanted) <= available)
        return wanted;
    // The largest cap that fits; at a cap of 0 every column is at its floor (the table scrolls).
    int low = 0;
    int high = wanted.isEmpty() ? 0 : *std::max_element(wanted.begin(), wanted.end());
    while (low < high) {
        const int cap = (low + high + 1) / 2;
        if (sum(capped(wanted, cap, floor)) <= available)
            low = cap;
        else
            high = cap - 1;
    }
    QList<int> widths = capped(wanted, low, floor);
    // The pixels the cap's steps leave go to the first column that was cut.
    const int left = available - sum(widths);
    for (int i = 0; i < widths.size() && left > 0; ++i)
        if (widths[i] < wanted[i]) {
            widths[i] += std::min(left, wanted[i] - widths[i]);
            break;
        }
    return widths;
}

void apply(QTableView* table, const QList<int>& wanted, int floor)
{
    QHeaderView* header = table->horizontalHeader();
    const QList<int> widths = fitted(wanted, table->viewport()->width(), floor);
    for (int column = 0; column < widths.size() && column < header->count(); ++column)
        if (header->sectionResizeMode(column) == QHeaderView::Interactive ||
            header->sectionResizeMode(column) == QHeaderView::Fixed)
            header->resizeSection(column, widths[column]);
}

void fit(QTableView* table, int floor)
{
    apply(table, wanted(table), floor);
}

} // namespace sw::ColumnWidths
