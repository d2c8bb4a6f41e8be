#pragma once
// Turning and mirroring a painter about a component's frame, as every drawing
// route of the drawing layer does before it draws the unturned figure.

#include <QPainter>
#include <QPointF>
#include <QRectF>

#include <numbers>

namespace sw {

// Turns the painter by angle radians about the centre; nothing for 0.
inline void turnAbout(QPainter& painter, const QPointF& centre, double angle)
{
    if (angle == 0)
        return;
    painter.translate(centre);
    painter.rotate(angle * 180.0 / std::numbers::pi);
    painter.translate(-centre);
}

// Mirrors the painter inside the rectangle on the flipped axes.
inline void mirrorInside(QPainter& painter, const QRectF& rect, bool flipX, bool flipY)
{
    if (!flipX && !flipY)
        return;
    painter.translate(rect.center());
    painter.scale(flipX ? -1 : 1, flipY ? -1 : 1);
    painter.translate(-rect.center());
}

} // namespace sw
