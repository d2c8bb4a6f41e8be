#pragma once
// The outline of one custom design element, as the custom design-element
// dialog draws it in its preview and its list icons. The one place where the
// element's shape rules become a path:
//  - circular: a disc of the outer diameter;
//  - rectangular with an outer diameter strictly between its sides: the disc of
//    that diameter cut flat by the card's two longer edges;
//  - otherwise a rectangle, its corners rounded when the corner radius is above 0
//    (at most half the smaller side, so the corner arcs never cross);
//  - a centre hole when its diameter is above 0 and below the smaller extent.

#include <QPainterPath>

class CCDCustomElement;
class QColor;
class QPainter;
class QSizeF;

class _CCDCustomElementRepresentation
{
public:
    _CCDCustomElementRepresentation() = default;

    // Fills the values from the element's readers.
    void setElement(const CCDCustomElement& element);

    bool isRectangular() const { return m_isRectangular; }
    double width() const { return m_width; }
    double height() const { return m_height; }
    double outerDiameter() const { return m_outerDiameter; }

    // The outline in points, origin at its top-left corner; width and height
    // receive its extent. Filled with either rule the hole stays open.
    QPainterPath getElementPath(double& width, double& height) const;

    // Fills the outline in colour, scaled to fit usable × area and centred on the
    // area; nothing when the element has no extent.
    void fillFitted(QPainter& painter, const QSizeF& area, double usable, const QColor& colour) const;

private:
    bool m_isRectangular = false;
    double m_width = 0;
    double m_height = 0;
    double m_outerDiameter = 0;
    double m_holeDiameter = 0;
    double m_cornerRadius = 0;
};
