/*
 * Paints, measures and places the editor of list items whose picture is laid out by hand while the
 * style draws the text. imageSize settles how much room the picture gets; paint and
 * updateEditorGeometry split the cell by that size, and sizeHint adds the same width and inset, so
 * the three agree. The style gets an option without its decoration, since the picture would
 * otherwise be drawn twice.
 */
#include "views/CCDImageAndTextCell.h"

#include <QApplication>
#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QWidget>

#include <cmath>

namespace {
// An icon is rendered for the size asked, while a pixmap or an image comes back at its own size. A
// value of another type, such as a colour, gives a null pixmap.
QPixmap decoration(const QModelIndex& index, const QSize& size)
{
    const QVariant value = index.data(Qt::DecorationRole);
    if (value.canConvert<QIcon>() && value.typeId() == QMetaType::QIcon)
        return value.value<QIcon>().pixmap(size);
    if (value.typeId() == QMetaType::QPixmap)
        return value.value<QPixmap>();
    if (value.typeId() == QMetaType::QImage)
        return QPixmap::fromImage(value.value<QImage>());
    return QPixmap();
}
} // namespace

CCDImageAndTextCell::CCDImageAndTextCell(QObject* parent) : QStyledItemDelegate(parent) {}

// An icon may answer less than decorationSize. A pixmap counts in device-independent points, so
// one 64 pixels wide at ratio 2 takes 32.
QSize CCDImageAndTextCell::imageSize(const QModelIndex& index, const QStyleOptionViewItem& option)
{
    const QVariant value = index.data(Qt::DecorationRole);
    if (value.typeId() == QMetaType::QIcon) {
        const QIcon icon = value.value<QIcon>();
        return icon.isNull() ? QSize() : icon.actualSize(option.decorationSize);
    }
    const QPixmap pixmap = decoration(index, option.decorationSize);
    return pixmap.isNull() ? QSize() : pixmap.deviceIndependentSize().toSize();
}

QRect CCDImageAndTextCell::imageFrameForCellFrame(const QRect& frame, const QSize& imageSize)
{
    if (imageSize.isEmpty())
        return QRect();
    // Half the spare height, rounded up: a picture 15 high in a frame 20 high leaves 2.5, so it
    // starts 3 down.
    const int y = frame.y() + int(std::ceil((frame.height() - imageSize.height()) * 0.5));
    return QRect(QPoint(frame.x() + kInset, y), imageSize);
}

QRect CCDImageAndTextCell::textFrameForCellFrame(const QRect& frame, const QSize& imageSize)
{
    // A picture 16 wide cuts 19 points. It covers 3 to 19 itself, so the text part starts right at
    // its edge.
    const int cut = (imageSize.isEmpty() ? 0 : imageSize.width()) + kInset;
    return frame.adjusted(cut, 0, 0, 0);
}

void CCDImageAndTextCell::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                const QModelIndex& index) const
{
    const QSize size = imageSize(index, option);
    QStyleOptionViewItem text = option;
    initStyleOption(&text, index);
    text.features &= ~QStyleOptionViewItem::HasDecoration;
    text.icon = QIcon();
    text.rect = textFrameForCellFrame(option.rect, size);
    if (!size.isEmpty()) {
        // The rectangle given to the style starts after this strip, so the item's own background
        // has to be filled in here.
        const QRect imagePart(option.rect.x(), option.rect.y(), size.width() + kInset, option.rect.height());
        const QVariant background = index.data(Qt::BackgroundRole);
        if (background.isValid())
            painter->fillRect(imagePart, background.value<QBrush>());
        painter->drawPixmap(imageFrameForCellFrame(option.rect, size), decoration(index, size));
    }
    // Drawn by the style directly: the base class would take the decoration from the index again.
    const QWidget* widget = option.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &text, painter, widget);
}

QSize CCDImageAndTextCell::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyleOptionViewItem text = option;
    initStyleOption(&text, index);
    text.features &= ~QStyleOptionViewItem::HasDecoration;
    text.icon = QIcon();
    text.decorationSize = QSize();
    // Measured by the style directly: the base class would take the decoration from the index again.
    const QWidget* widget = option.widget;
    const QStyle* style = widget ? widget->style() : QApplication::style();
    QSize size = style->sizeFromContents(QStyle::CT_ItemViewItem, &text, QSize(), widget);
    const QSize image = imageSize(index, option);
    size.rwidth() += (image.isEmpty() ? 0 : image.width()) + kInset;
    // Without a picture the invalid QSize has height -1, and the text's height stands.
    size.setHeight(std::max(size.height(), image.height()));
    return size;
}

void CCDImageAndTextCell::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                                               const QModelIndex& index) const
{
    editor->setGeometry(textFrameForCellFrame(option.rect, imageSize(index, option)));
}
