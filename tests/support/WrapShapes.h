#pragma once
// Outlines for the text-wrapping tests and benchmarks: rectangles, polygons,
// ellipses, stars, rings, and any of them turned the way the kernel turns.

#include <QPainterPath>
#include <QPolygonF>
#include <QTransform>

#include <cmath>
#include <initializer_list>
#include <numbers>

namespace sw::test {

inline QPainterPath rectOutline(qreal x, qreal y, qreal width, qreal height)
{
    QPainterPath path;
    path.addRect(x, y, width, height);
    return path;
}

// Closed.
inline QPainterPath polygonOutline(std::initializer_list<QPointF> points)
{
    QPainterPath path;
    path.addPolygon(QPolygonF(points));
    path.closeSubpath();
    return path;
}

inline QPainterPath ellipseOutline(const QPointF& centre, qreal radiusX, qreal radiusY)
{
    QPainterPath path;
    path.addEllipse(centre, radiusX, radiusY);
    return path;
}

inline QPainterPath starOutline(const QPointF& centre, qreal outer, qreal inner, int points)
{
    QPolygonF polygon;
    for (int i = 0; i < 2 * points; ++i) {
        const qreal radius = i % 2 ? inner : outer;
        const qreal angle = std::numbers::pi * i / points - std::numbers::pi / 2;
        polygon << centre + QPointF(radius * std::cos(angle), radius * std::sin(angle));
    }
    QPainterPath path;
    path.addPolygon(polygon);
    path.closeSubpath();
    return path;
}

// Two circles; by the fill rule the hole is free (even-odd) or filled (winding,
// both drawn the same way round).
inline QPainterPath ringOutline(const QPointF& centre, qreal outer, qreal inner,
                                Qt::FillRule rule = Qt::OddEvenFill)
{
    QPainterPath path;
    path.addEllipse(centre, outer, outer);
    path.addEllipse(centre, inner, inner);
    path.setFillRule(rule);
    return path;
}

// Turned about centre as the kernel's rotatePoint turns.
inline QPainterPath turnedOutline(const QPainterPath& path, double angle, const QPointF& centre)
{
    const QTransform turn = QTransform::fromTranslate(-centre.x(), -centre.y()) *
                            QTransform().rotateRadians(angle) *
                            QTransform::fromTranslate(centre.x(), centre.y());
    QPainterPath result = turn.map(path);
    result.setFillRule(path.fillRule());
    return result;
}

} // namespace sw::test
