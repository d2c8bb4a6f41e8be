/*
 * Rows without kSeparatorRole go straight to the base delegate; the others are painted by hand on
 * white, with title, font and colour read from the model's roles.
 */
#include "app/CCDCategoryCell.h"

#include <QPainter>

namespace {

const QColor kRuleGrey = QColor::fromRgbF(0.4, 0.4, 0.4);

} // namespace

void CCDCategoryCell::paint(QPainter* painter, const QStyleOptionViewItem& option,
                            const QModelIndex& index) const
{
    if (!index.data(kSeparatorRole).toBool()) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    const QRectF frame = option.rect;
    const QString title = index.data(Qt::DisplayRole).toString();
    painter->save();
    painter->fillRect(option.rect, Qt::white);
    painter->setRenderHint(QPainter::Antialiasing);
    double ruleStart = frame.x() + 2;
    double ruleWidth = frame.width() - 3;
    if (!title.isEmpty()) {
        const QFont font = index.data(Qt::FontRole).value<QFont>();
        painter->setFont(font);
        painter->setPen(index.data(Qt::ForegroundRole).value<QColor>());
        const QFontMetricsF metrics(font);
        const double textWidth = metrics.horizontalAdvance(title);
        painter->drawText(QRectF(frame.x() + 2, frame.y() + 1, textWidth + 1, frame.height() - 1),
                          Qt::AlignLeft | Qt::AlignVCenter, title);
        // The text begins 2 points in, the rule 5 points after it, ending 1 short of the row's
        // edge: in a row 200 wide a title of 60 gives a rule from 67, 132 long.
        ruleStart = frame.x() + textWidth + 7;
        ruleWidth = frame.width() - textWidth - 8;
    }
    // A title that fills the row leaves no width, and no rule is drawn.
    if (ruleWidth > 0)
        painter->fillRect(QRectF(ruleStart, frame.y() + frame.height() / 2, ruleWidth, 0.5), kRuleGrey);
    painter->restore();
}
