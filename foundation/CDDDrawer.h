#pragma once
// The drawing context every component draws through. It owns no surface: it
// draws with an explicit QPainter whose transform maps page points (y growing
// downwards) to device pixels, and it knows the scale of that mapping so that
// lines can be snapped to device pixels and editing marks keep their on-screen
// size at every zoom. The outline generators need no painter at all.

#include <QPainterPath>
#include <QRectF>

class QPainter;

class CDDDrawer
{
public:
    // Postal bar codes (points).
    static constexpr double BARCODE_WIDTH = 1.44;
    static constexpr double BARCODE_SPACE = 3.2727273;
    static constexpr double BARCODE_HIGHT_SMALL = 3.6;
    static constexpr double BARCODE_HIGHT_BIG = 9.0;
    // Facing Identification Mark (points).
    static constexpr double FIM_BARCODE_WIDTH = 2.25;
    static constexpr double FIM_BARCODE_SPACE = 2.25;
    static constexpr double FIM_BARCODE_HEIGHT = 45.0;
    // Side of the link-handle knob, in device pixels.
    static constexpr double dSpecialDotSize = 8.0;

    // ---- outline generators: each answers a new path in the rectangle x, y, w, h.
    // Paths use the non-zero winding rule except the ring of PathCircle.
    static QPainterPath PathRect(double x, double y, double w, double h);
    static QPainterPath PathLine(double x, double y, double w, double h);
    // ratio != 0 adds an inner oval of ratio x the size (1.0 is taken as 0.995) and
    // switches to the even-odd rule, making a ring.
    static QPainterPath PathCircle(double x, double y, double w, double h, double ratio = 0.0,
                                   double unused = 0.0);
    static QPainterPath PathRoundedRectangle(double x, double y, double w, double h, double k);
    // kind 0..3; rightAngled picks the right-angled set. Other kinds: degenerate path at the origin.
    static QPainterPath PathTriangle(double x, double y, double w, double h, int kind, bool rightAngled);
    static QPainterPath PathHexagon(double x, double y, double w, double h);
    static QPainterPath PathOctagon(double x, double y, double w, double h);
    static QPainterPath PathCross(double x, double y, double w, double h);
    static QPainterPath PathArrow(double x, double y, double w, double h);
    static QPainterPath PathTwoWayArrow(double x, double y, double w, double h);
    static QPainterPath PathTrapezoid(double x, double y, double w, double h, double k);
    static QPainterPath PathPolygon(double x, double y, double w, double h, double unusedRatio, int n);
    static QPainterPath PathStar(double x, double y, double w, double h, double k, int n);
    static QPainterPath PathMoon(double x, double y, double w, double h, double k);
    static QPainterPath PathCloud(double x, double y, double w, double h);
    static QPainterPath PathCallout(double x, double y, double w, double h);
    static QPainterPath PathWave(double x, double y, double w, double h);
    // The piece a rounded corner of radius r cuts off at corner 0 (x, y), 1 (x, y + h),
    // 2 (x + w, y + h) or 3 (x + w, y); empty for other corners.
    static QPainterPath PathArcWithPoints(double x, double y, double w, double h, double r, int corner);
    // Circular segment about (cx, cy) joined with the part of rect beyond it (a disc
    // cut by a card edge).
    static QPainterPath PathArcWithCentre(double cx, double cy, double w, double h, double r, bool facingLeft,
                                          bool unused, const QRectF& rect);
    // The same segment as two open legs for stroking guide lines.
    static QPainterPath PathJustArcWithCentre(double cx, double cy, double w, double h, double r,
                                              bool facingLeft, bool unused = false);
};
