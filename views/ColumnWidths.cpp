#include "views/ColumnWidths.h"

#include <QHeaderView>
#include <QStyle>
#include <QStyleOptionHeader>
#include <QTableView>

#include <algorithm>
#include <numeric>
#include <utility>
#include <vector>

namespace sw::ColumnWidths {

namespace {

// Widths follow lengths closely enough that the widest text is among a column's longest few.
constexpr std::size_t kMeasured = 8;
// A title cut short shows this many letters at least (measured with room for an ellipsis after them).
constexpr qsizetype kTitleLetters = 3;

int sum(const QList<int>& widths)
{
    return std::accumulate(widths.begin(), widths.end(), 0);
}

// Every column at `most` but for those wider than some cap, cut to it and no further than `least`: the
// largest cap that fits into `available` (at a cap of 0 every column is at its least). The pixels the
// cap's steps leave go to the first column that was cut.
QList<int> shared(const QList<int>& least, const QList<int>& most, int available)
{
    const auto capped = [&](int cap) {
        QList<int> widths;
        for (qsizetype i = 0; i < most.size(); ++i)
            widths << std::max(least[i], std::min(most[i], cap));
        return widths;
    };
    int low = 0;
    int high = most.isEmpty() ? 0 : *std::max_element(most.begin(), most.end());
    while (low < high) {
        const int cap = (low + high + 1) / 2;
        if (sum(capped(cap)) <= available)
            low = cap;
        else
            high = cap - 1;
    }
    QList<int> widths = capped(low);
    const int left = available - sum(widths);
    for (qsizetype i = 0; i < widths.size() && left > 0; ++i)
        if (widths[i] < most[i]) {
            widths[i] += std::min(left, most[i] - widths[i]);
            break;
        }
    return widths;
}

// The width of a section showing its title cut to its first letters, with room for the sort arrow
// only in the section that shows it.
int shortTitleWidth(const QHeaderView* header, int column)
{
    QStyleOptionHeader option;
    option.initFrom(header);
    option.orientation = Qt::Horizontal;
    option.section = column;
    const QString title = header->model()->headerData(column, Qt::Horizontal).toString();
    option.text = title.size() <= kTitleLetters ? title : title.left(kTitleLetters) + QChar(0x2026);
    int width = header->style()->sizeFromContents(QStyle::CT_HeaderSection, &option, QSize(), header).width();
    if (header->isSortIndicatorShown() && header->sortIndicatorSection() == column) {
        option.text = title;
        width +=
            header->sectionSizeHint(column) -
            header->style()->sizeFromContents(QStyle::CT_HeaderSection, &option, QSize(), header).width();
    }
    return width;
}

} // namespace

QList<Wanted> wanted(const QTableView* table)
{
    QList<Wanted> widths;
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
        int cells = 0;
        for (const auto& entry : longest) {
            if (entry.first > 0)
                cells = std::max(cells,
                                 table->sizeHintForIndex(model->index(entry.second, column)).width() + grid);
        }
        const int title = header->isHidden() ? 0 : header->sectionSizeHint(column);
        const int shortTitle =
            header->isHidden()
                ? 0
                : std::min(title, std::max(shortTitleWidth(header, column), header->minimumSectionSize()));
        widths << Wanted{.whole = std::max(title, cells), .lean = std::max(shortTitle, cells)};
    }
    return widths;
}

QList<int> fitted(const QList<Wanted>& wanted, int available, int floor)
{
    QList<int> whole;
    QList<int> lean;
    QList<int> least;
    for (const Wanted& column : wanted) {
        whole << column.whole;
        lean << std::min(column.lean, column.whole);
        least << std::min({column.lean, column.whole, floor});
    }
    if (sum(whole) <= available)
        return whole;
    if (sum(lean) <= available)
        return shared(lean, whole, available);
    return shared(least, lean, available);
}

void apply(QTableView* table, const QList<Wanted>& wanted, int floor)
{
    QHeaderView* header = table->horizontalHeader();
    const auto sized = [header](int column) {
        const QHeaderView::ResizeMode mode = header->sectionResizeMode(column);
        return mode == QHeaderView::Interactive || mode == QHeaderView::Fixed;
    };
    // A column the header sizes itself (to its contents) takes the width it has.
    QList<Wanted> fitting = wanted;
    for (int column = 0; column < fitting.size() && column < header->count(); ++column)
        if (!sized(column))
            fitting[column] = {.whole = header->sectionSize(column), .lean = header->sectionSize(column)};
    const QList<int> widths = fitted(fitting, table->viewport()->width(), floor);
    // A title cut short shows its first letters (the header draws no ellipsis: centred, it would show
    // its middle).
    header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    for (int column = 0; column < widths.size() && column < header->count(); ++column)
        if (sized(column))
            header->resizeSection(column, widths[column]);
}

void fit(QTableView* table, int floor)
{
    apply(table, wanted(table), floor);
}

} // namespace sw::ColumnWidths
