/*
 * Draws one palette cell in two layers: the button background chosen from tag, state and
 * highlight, then the icon on top.
 */
#include "app/CModeCell.h"

#include "views/InterfaceImages.h"

#include <QPainter>
#include <QRect>

#include <cmath>

QString CModeCell::getFileName() const
{
    const QString base = m_tag == 0    ? QStringLiteral("left")
                         : m_tag == -1 ? QStringLiteral("right")
                                       : QStringLiteral("mid");
    if (m_state)
        return base + (m_highlighted ? QStringLiteral("_s2b_mouse") : QStringLiteral("_s2b"));
    return base + (m_highlighted ? QStringLiteral("_mouse") : QStringLiteral("_normal"));
}

void CModeCell::drawInteriorWithFrame(QPainter& painter, const QRect& frame) const
{
    if (!sw::InterfaceImages::draw(painter, getFileName(), frame))
        return;
    const QSizeF icon = sw::InterfaceImages::size(m_imageName);
    if (icon.isEmpty())
        return;
    // The offset is cut to whole points: a 21-point icon in a 32-point frame starts at 5, not 5.5.
    // An icon larger than the frame gets a negative offset and hangs over on both sides.
    const double x = frame.x() + std::trunc((frame.width() - icon.width()) * 0.5);
    const double y = frame.y() + std::trunc((frame.height() - icon.height()) * 0.5);
    sw::InterfaceImages::draw(painter, m_imageName, QRectF(QPointF(x, y), icon));
}
