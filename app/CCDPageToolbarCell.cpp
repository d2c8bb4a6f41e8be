/*
 * Paints one checkable, fixed-size strip icon that takes no keyboard focus, with a translucent
 * highlight under its image while it is checked or pressed.
 */
#include "app/CCDPageToolbarCell.h"

#include "platform/picture/Image.h"

#include <QPainter>

CCDPageToolbarCell::CCDPageToolbarCell(QWidget* parent) : QAbstractButton(parent)
{
    setCheckable(true);
    setFixedSize(kSize, kSize);
    setFocusPolicy(Qt::NoFocus);
}

void CCDPageToolbarCell::setImage(std::shared_ptr<sw::Image> image)
{
    m_image = std::move(image);
    update();
}

void CCDPageToolbarCell::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (isChecked() || isDown()) {
        QColor highlight = palette().color(QPalette::Highlight);
        highlight.setAlphaF(0.45);
        painter.fillRect(rect(), highlight);
    }
    if (!m_image)
        return;
    QSizeF size = m_image->size();
    if (size.isEmpty())
        return;
    // The bound is capped at the image's own size, so small images are not enlarged: 48 x 32
    // becomes 24 x 16, 16 x 16 stays.
    size.scale(QSizeF(kSize, kSize).boundedTo(size), Qt::KeepAspectRatio);
    const QRectF target(QPointF((kSize - size.width()) / 2, (kSize - size.height()) / 2), size);
    m_image->draw(painter, target);
}
