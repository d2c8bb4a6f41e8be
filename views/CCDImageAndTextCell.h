#pragma once
// A list delegate drawing an item's picture (its decoration) at the cell's
// left edge, 3 points in and centred vertically, and its text beside it; the
// editor takes the text part only.

#include <QStyledItemDelegate>

class CCDImageAndTextCell : public QStyledItemDelegate
{
    Q_OBJECT
public:
    static constexpr int kInset = 3;

    explicit CCDImageAndTextCell(QObject* parent = nullptr);

    // Where the picture goes in the cell frame; empty without one.
    static QRect imageFrameForCellFrame(const QRect& frame, const QSize& imageSize);
    // The text part: the frame without the picture's width + 3 (3 without a picture).
    static QRect textFrameForCellFrame(const QRect& frame, const QSize& imageSize);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const override;

private:
    static QSize imageSize(const QModelIndex& index, const QStyleOptionViewItem& option);
};
