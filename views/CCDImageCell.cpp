/*
 * Draws a picture centred in its frame and, while the state is 1, an outline around that frame.
 */
#include "views/CCDImageCell.h"

#include "platform/picture/Image.h"

#include <QPainter>
#include <QPalette>

void CCDImageCell::drawInteriorWithFrame(QPainter& painter, const QRectF& frame) const
{
    if (m_image && m_image->isValid()) {
        // The picture fits the frame and keeps its proportions.
        QSizeF size = m_image->size();
        // Pictures are only shrunk: 200 x 100 in a 100 x 100 frame becomes 100 x 50.
        if (size.width() > frame.width() || size.height() > frame.height())
            size.scale(frame.size(), Qt::KeepAspectRatio);
        QRectF target(QPointF(), size);
        target.moveCenter(frame.center());
        m_image->draw(painter, target);
    }
    if (m_state != 1)
        return;
    painter.save();
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QPalette().color(QPalette::Highlight), 2));
    // With the pen 2 wide, the ring covers 1 to 3 points outside the frame.
    painter.drawRect(frame.adjusted(-2, -2, 2, 2));
    painter.restore();
}

bool CCDImageCell::trackMouse(const QPointF& point, const QRectF& frame)
{
    if (frame.contains(point) && m_image)
        m_state = 1;
    return true;
}
