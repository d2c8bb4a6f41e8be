#pragma once
// The cell of the assistant's template list. A header row (a folder title in
// "All", marked with kSeparatorRole) shows its title followed by a thin grey
// rule to the row's end; a header without a title is the rule alone. Template
// rows draw as plain text.
#include <QStyledItemDelegate>

class CCDCategoryCell : public QStyledItemDelegate
{
    Q_OBJECT
public:
    // True on a header row ("FTSeparatorCell").
    static constexpr int kSeparatorRole = Qt::UserRole + 1;

    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
};
