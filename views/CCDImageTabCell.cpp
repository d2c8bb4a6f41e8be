/*
 * Draws a checkable tab button in layers: the plate when it is checked, then the icon or the title
 * on top. sizeHint counts the plate whether or not it is showing, so switching tabs does not
 * change the size asked for.
 */
#include "views/CCDImageTabCell.h"

#include "views/InterfaceImages.h"

#include <QPainter>

namespace {
const QString kPlate = QStringLiteral("tabCellPlashka");
}

CCDImageTabCell::CCDImageTabCell(const QString& title, QWidget* parent, bool inverted)
    : QAbstractButton(parent), m_inverted(inverted)
{
    setText(title);
    setCheckable(true);
    setFocusPolicy(Qt::NoFocus);
}

QSize CCDImageTabCell::sizeHint() const
{
    const QSize plate = sw::InterfaceImages::size(kPlate).toSize();
    // Leaves 8 points on either side of the centred title.
    const int textWidth = fontMetrics().horizontalAdvance(text()) + 16;
    const int iconWidth = icon().isNull() ? 0 : iconSize().width() + 8;
    return {std::max({plate.width(), textWidth, iconWidth}),
            std::max(plate.height(), fontMetrics().height() + 6)};
}

void CCDImageTabCell::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (isChecked()) {
        const QSizeF plate = sw::InterfaceImages::size(kPlate);
        if (m_inverted) {
            painter.save();
            // Moving down first keeps the mirrored plate inside the button: with a plate 20 high,
            // y 0 lands on 20 and y 20 on 0.
            painter.translate(0, plate.height());
            painter.scale(1, -1);
            sw::InterfaceImages::draw(painter, kPlate, QRectF(QPointF(0, 0), plate));
            painter.restore();
        } else {
            sw::InterfaceImages::draw(painter, kPlate, QRectF(QPointF(0, 0), plate));
        }
    }
    // An icon replaces the title.
    if (!icon().isNull()) {
        const QRect target(QPoint((width() - iconSize().width()) / 2, (height() - iconSize().height()) / 2),
                           iconSize());
        icon().paint(&painter, target);
        return;
    }
    painter.setPen(palette().color(isEnabled() ? QPalette::ButtonText : QPalette::PlaceholderText));
    painter.drawText(rect(), Qt::AlignCenter, text());
}
