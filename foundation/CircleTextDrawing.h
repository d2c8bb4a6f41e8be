#pragma once
// Text on a circle: the layout manager breaks the text into lines as long as
// the circumferences of concentric ellipses (CCircleTextContainer); each
// cluster is then drawn on its own, placed on its line's ellipse and turned to
// follow it. Not inverted, the text runs clockwise along the top with its tops
// outwards; inverted, counter-clockwise along the bottom with its tops towards
// the centre. The anchor angle is where a left-aligned line begins, a
// right-aligned one ends and a centred one has its middle.
//
// Coordinates: y down; the point at parameter theta of the ellipse with centre
// (cx, cy) and radii (rx, ry) is (cx + rx cos theta, cy - ry sin theta), so a
// growing theta runs counter-clockwise on screen and pi/2 is the top.

#include "base/KernelTypes.h"
#include "foundation/FTAGlyphLocation.h"

#include <QColor>
#include <QPointF>
#include <QSizeF>

#include <vector>

class CDDColor;
class CDDDrawer;
class CCircleTextContainer;
class QPainter;
namespace sw {
class LayoutManager;
}

// What CDDText::drawCircleText draws.
struct CircleTextDrawRequest
{
    double x = 0, y = 0, w = 0, h = 0; // the frame
    bool fillBack = false;
    const CDDColor* back = nullptr; // fills the ellipse inscribed in the frame
    CDDDrawer* drawer = nullptr;
    double angle = 0;       // the frame's turn about its centre
    double anchorAngle = 0; // theta of the anchor on the ellipse
    bool inverted = false;
    bool outlineOnly = false; // only the guide ellipse
    textAlignment align = kTextAlignLeft;
    std::vector<FTAGlyphLocation>* glyphs = nullptr; // cleared and refilled in text order
};

// One layout-and-draw pass over the text of layout in container.
struct CircleTextPass
{
    QPainter* painter = nullptr;
    bool editing = false;
    sw::LayoutManager* layout = nullptr;
    CCircleTextContainer* container = nullptr;
    double a = 0, b = 0; // half the frame's width and height
    double angle = 0;
    QPointF centre;
    double anchorAngle = 0;
    bool inverted = false;
    bool outlineOnly = false;
    textAlignment align = kTextAlignLeft;
    std::vector<FTAGlyphLocation>* glyphs = nullptr;
};

void doDrawCircleText(const CircleTextPass& pass);

// Places a glyph of the given size at theta on the ellipse: location on the
// ellipse (single precision), rotation of the tangent, and theta advanced by
// the glyph's width (upwards when forward).
void calcAngleAndLocation(double& rotation, QPointF& location, bool forward, const QPointF& centre, double rx,
                          double ry, const QSizeF& glyph, double& theta);
// The angle reached from theta0 after an arc of the given length; at most one turn.
double calculateAngleForArcLength(double theta0, bool forward, double a, double b, double length);
// Alignment codes of calculateStartTextAngle.
enum : int { kCircleStartAtAnchor = 0, kCircleEndAtAnchor = 1, kCircleCentreOnAnchor = 2 };
double calculateStartTextAngle(bool forward, const QPointF& centre, double rx, double ry, double anchorAngle,
                               double lineWidth, int code);
// A dashed guide ellipse (line width 1, dashes 4 and 3) turned by angle about its centre.
void drawOval(QPainter* painter, const QColor& color, double angle, double cx, double cy, double rx,
              double ry);
