/*
 * Draws one picture in a framed box and reports left clicks on it. A click only emits activated
 * and leaves the state alone, so the owner that handles the signal must call setState itself.
 */
#include "inspector/CCMaskCell.h"

#include "platform/picture/Image.h"
#include "views/PictureArrivals.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionFocusRect>

CCMaskCell::CCMaskCell(QWidget* parent) : QWidget(parent)
{
    sw::updateWhenPicturesArrive(this);
}

CCMaskCell::~CCMaskCell() = default;

void CCMaskCell::setImage(std::shared_ptr<sw::Image> image)
{
    m_image = std::move(image);
    update();
}

void CCMaskCell::setState(bool on)
{
    if (m_state == on)
        return;
    m_state = on;
    update();
}

void CCMaskCell::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRectF frame = QRectF(rect()).adjusted(2.5, 2.5, -2.5, -2.5);
    painter.setPen(QPen(QColor(128, 128, 128), 1));
    painter.setBrush(QColor(236, 236, 236));
    painter.drawRect(frame);
    if (m_image && m_image->isValid()) {
        const QRectF area = frame.adjusted(3, 3, -3, -3);
        QSizeF size = m_image->size();
        if (!size.isEmpty()) {
            size.scale(area.size(), Qt::KeepAspectRatio);
            // Small pictures are not enlarged. In a 67 pixel cell the area is 56 square: a 200 by
            // 100 picture shrinks to 56 by 28, while a 20 by 10 one is put back to its own size.
            if (size.width() > m_image->size().width())
                size = m_image->size();
            const QRectF target(area.center() - QPointF(size.width() / 2, size.height() / 2), size);
            m_image->draw(painter, target);
        }
    }
    if (m_state) {
        painter.setPen(QPen(palette().highlight(), 2));
        painter.setBrush(Qt::NoBrush);
        // The ring runs 1 pixel inside the widget's edge and is 2 wide, so it fits between the
        // edge and the grey outline.
        painter.drawRect(frame.adjusted(-1.5, -1.5, 1.5, 1.5));
    }
}

void CCMaskCell::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && m_image)
        emit activated(this);
}
