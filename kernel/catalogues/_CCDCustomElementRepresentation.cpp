#include "kernel/catalogues/_CCDCustomElementRepresentation.h"

#include "kernel/catalogues/CCDCustomElement.h"

#include <QColor>
#include <QPainter>
#include <QRectF>
#include <QSizeF>

#include <algorithm>
#include <cmath>
#include <numbers>

// Qt's angles run counter-clockwise on screen (y down), and every outline below
// is built with positive sweeps; the hole is swept the other way, so it stays
// open under the winding rule as well as the odd-even one.

namespace {

QRectF circleAbout(const QPointF& centre, double radius)
{
    return QRectF(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius);
}

double degrees(double radians)
{
    return radians * 180.0 / std::numbers::pi;
}

// The disc of diameter d cut flat by the card's two longer edges.
void addCutDisc(QPainterPath& path, double w, double h, double d)
{
    const double radius = d / 2;
    const QRectF circle = circleAbout(QPointF(w / 2, h / 2), radius);
    // The flat edges lie on the longer sides: top and bottom, or left and right.
    const bool flatTopAndBottom = h <= w;
    const double a = degrees(std::asin((flatTopAndBottom ? h : w) / 2 / radius));
    const double first = flatTopAndBottom ? -a : 90 - a;
    path.arcMoveTo(circle, first);
    path.arcTo(circle, first, 2 * a);
    path.arcTo(circle, first + 180, 2 * a);
    path.closeSubpath();
}

void addRoundedRectangle(QPainterPath& path, double w, double h, double r)
{
    const double side = 2 * r;
    path.moveTo(r, h);
    path.arcTo(QRectF(w - side, h - side, side, side), 270, 90);
    path.arcTo(QRectF(w - side, 0, side, side), 0, 90);
    path.arcTo(QRectF(0, 0, side, side), 90, 90);
    path.arcTo(QRectF(0, h - side, side, side), 180, 90);
    path.closeSubpath();
}

void addRectangle(QPainterPath& path, double w, double h)
{
    path.moveTo(0, 0);
    path.lineTo(0, h);
    path.lineTo(w, h);
    path.lineTo(w, 0);
    path.closeSubpath();
}

void addHole(QPainterPath& path, const QPointF& centre, double diameter)
{
    path.moveTo(centre.x() + diameter / 2, centre.y());
    path.arcTo(circleAbout(centre, diameter / 2), 0, -360);
    path.closeSubpath();
}

} // namespace

void _CCDCustomElementRepresentation::setElement(const CCDCustomElement& element)
{
    m_isRectangular = element.isRectangular();
    m_width = element.width();
    m_height = element.height();
    m_outerDiameter = element.outerDiameter();
    m_holeDiameter = element.holeDiameter();
    m_cornerRadius = element.cornerRadius();
}

QPainterPath _CCDCustomElementRepresentation::getElementPath(double& width, double& height) const
{
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    double smaller;
    if (!m_isRectangular) {
        const double d = m_outerDiameter;
        width = height = smaller = d;
        const QRectF circle(0, 0, d, d);
        path.arcMoveTo(circle, 0);
        path.arcTo(circle, 0, 360);
        path.closeSubpath();
    } else {
        const double w = m_width;
        const double h = m_height;
        const double d = m_outerDiameter;
        width = w;
        height = h;
        smaller = std::min(w, h);
        if (smaller < d && d < std::max(w, h))
            addCutDisc(path, w, h, d);
        else if (m_cornerRadius > 0 && m_cornerRadius <= smaller)
            addRoundedRectangle(path, w, h, std::min(m_cornerRadius, smaller / 2));
        else
            addRectangle(path, w, h);
    }
    if (m_holeDiameter > 0 && m_holeDiameter < smaller)
        addHole(path, QPointF(width / 2, height / 2), m_holeDiameter);
    return path;
}

void _CCDCustomElementRepresentation::fillFitted(QPainter& painter, const QSizeF& area, double usable,
                                                 const QColor& colour) const
{
    double w = 0, h = 0;
    const QPainterPath path = getElementPath(w, h);
    const double s = std::max(w / (usable * area.width()), h / (usable * area.height()));
    // No extent (or no area): nothing to fit, rather than a transform of NaNs.
    if (!(s > 0) || !std::isfinite(s))
        return;
    painter.save();
    painter.translate((area.width() - w / s) / 2, (area.height() - h / s) / 2);
    painter.scale(1 / s, 1 / s);
    painter.fillPath(path, colour);
    painter.restore();
}
